// The window check on small windows made for it, one fault each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "support/ui/window_check.h"
#include "test_application.h"

namespace testsupport {
namespace {

// A shown window of a label and a button in a layout.
std::unique_ptr<QWidget> LaidOutWindow() {
  // Returned not yet shown, so a test can still add to it. The layout makes the label and the
  // button children of the window, which deletes them with itself. The object names are what the
  // tests find controls by and what a fault reports.
  auto window = std::make_unique<QWidget>();
  window->setObjectName("Sample");
  auto* layout = new QVBoxLayout(window.get());
  auto* label = new QLabel("Seleccione el método de envío");
  label->setObjectName("LText");
  layout->addWidget(label);
  auto* button = new QPushButton("Siguiente");
  button->setObjectName("BNext");
  layout->addWidget(button);
  return window;
}

// One row of the table below: Spoil damages a good window, and the check must then report a fault
// on Control whose text contains What.
struct TCase {
  const char* Name;
  std::function<void(QWidget&)> Spoil;  // done to the laid-out window after it shows
  QString Control;                      // the control the fault names; empty: no fault
  const char* What;
};

TEST(WindowCheck, FindsEachFaultOnTheControlThatHasIt) {
  TestApplication();
  const TCase cases[] = {
      {"a laid-out window", [](QWidget&) {}, "", ""},
      {"a button narrower than its text",
       [](QWidget& w) { w.findChild<QWidget*>("BNext")->setFixedWidth(30); }, "BNext",
       "its text needs"},
      {"a label without width",
       [](QWidget& w) { w.findChild<QWidget*>("LText")->setFixedWidth(0); }, "LText",
       "of no width or height"},
      {"a label cut by a fixed width",
       [](QWidget& w) { w.findChild<QWidget*>("LText")->setFixedWidth(60); }, "LText",
       "its text needs"},
      {"a wrapped label too low",
       [](QWidget& w) {
         // At 60 pixels wide the text wraps onto several lines, which a height of 12 cannot hold.
         auto* label = w.findChild<QLabel*>("LText");
         label->setWordWrap(true);
         label->setFixedSize(60, 12);
       },
       "LText", "its wrapped text needs"},
      {"a control placed by hand over a window without a layout",
       [](QWidget& w) {
         // The sample window has a layout, so the overlap is built in a child without one. A
         // covers x 0 to 59 and B 20 to 79, 40 columns in common; B, the later sibling, lies on
         // top and is the one named.
         auto* bare = new QWidget(&w);
         bare->setObjectName("Bare");
         bare->setGeometry(0, 0, 200, 100);
         for (const char* name : {"A", "B"}) {
           auto* box = new QLabel(name, bare);
           box->setObjectName(name);
           box->setGeometry(name[0] == 'A' ? 0 : 20, 0, 60, 30);
         }
         // A child added to a window that is already shown stays hidden until it is shown itself.
         bare->show();
       },
       "B", "lies over A"},
      {"a control placed by hand past its parent's right edge",
       [](QWidget& w) {
         auto* pane = new QWidget(&w);
         pane->setObjectName("Pane");
         pane->setGeometry(0, 0, 120, 60);
         auto* list = new QLabel("Mate", pane);
         list->setObjectName("CBAcabado");
         // The label would end at 90 + 80 = 170 in a pane 120 wide, so 30 of its 80 columns show.
         // Downwards it ends at 4 + 24 = 28 of 60, so its full height of 24 shows.
         list->setGeometry(90, 4, 80, 24);
         pane->show();
       },
       "CBAcabado", "reaches outside its parent's 120 x 60: 30 x 24 of it shows"},
      {"a window wider than the screen", [](QWidget& w) { w.resize(kScreen.width() + 10, 200); },
       "Sample", "larger than the screen"},
      {"a tab bar narrower than its tabs",
       [](QWidget& w) {
         auto* tabs = new QTabBar;
         tabs->setObjectName("Tabs");
         for (const char* text : {"Plantillas", "Fondos", "Cliparts", "Marcos"}) tabs->addTab(text);
         tabs->setFixedWidth(80);
         // The layout gives the parentless bar to the window and shows it through a queued call,
         // so the bar appears when events next run.
         w.layout()->addWidget(tabs);
       },
       "Tabs", "its tabs need"},
  };
  // Each case gets a window of its own, so that no damage carries over to the next.
  for (const TCase& c : cases) {
    const std::unique_ptr<QWidget> window = LaidOutWindow();
    window->show();
    // Events run before Spoil so that it meets a laid-out window, and again after it so that the
    // layout has reacted before the check looks.
    QCoreApplication::processEvents();
    c.Spoil(*window);
    QCoreApplication::processEvents();
    const std::vector<WindowFault> faults = WindowFaults(*window);
    if (c.Control.isEmpty()) {
      EXPECT_TRUE(faults.empty()) << c.Name << ":\n" << Describe(faults);
      continue;
    }
    // A failure here ends the whole test, so the cases after it do not run; a failed EXPECT lets
    // them go on.
    ASSERT_FALSE(faults.empty()) << c.Name;
    // One spoiled control may cause further faults, so a single match among them is enough, but
    // name and text must match in the same fault.
    const bool named = std::any_of(faults.begin(), faults.end(), [&](const WindowFault& f) {
      return f.Control == c.Control && f.What.find(c.What) != std::string::npos;
    });
    EXPECT_TRUE(named) << c.Name << ":\n" << Describe(faults);
  }
}

TEST(WindowCheck, AControlLaidOverALaidOutOneIsMeantToBeThere) {
  TestApplication();
  const std::unique_ptr<QWidget> window = LaidOutWindow();
  // A child of the window that is not put into its layout, so nothing but the move below places
  // it. Made before show(), it appears together with the window.
  auto* badge = new QLabel("3", window.get());
  badge->setObjectName("Badge");
  window->show();
  QCoreApplication::processEvents();
  // Done after the events have run, when the button has its final place; earlier the badge could
  // miss it.
  badge->move(window->findChild<QWidget*>("BNext")->pos());
  EXPECT_TRUE(WindowFaults(*window).empty()) << Describe(WindowFaults(*window));
}

TEST(WindowCheck, AFaultTellsTheWindowTheControlAndItsPlace) {
  TestApplication();
  const std::unique_ptr<QWidget> window = LaidOutWindow();
  window->show();
  QCoreApplication::processEvents();
  window->findChild<QWidget*>("LText")->setFixedWidth(0);
  QCoreApplication::processEvents();
  const std::string told = Describe(WindowFaults(*window));
  // The two searches leave out the coordinates between the brackets and the height after "0 x",
  // which depend on font and style.
  EXPECT_NE(told.find("Sample: LText at ("), std::string::npos) << told;
  EXPECT_NE(told.find(") 0 x "), std::string::npos) << told;
}

}  // namespace
}  // namespace testsupport
