/*
 * Sends made-up Qt events to a document view and checks what the document behind it does: moving
 * shapes, painting, hints, menus, dragging out, scrolling and rulers. The fixture fixes the zoom
 * at 2 pixels per millimetre, so that each pixel position in a test can be worked out from
 * millimetres. Events are delivered synchronously and their effect is checked on the next line.
 * Where an event starts an event loop of its own, as an open menu does, a zero timer started
 * beforehand acts inside that loop and ends it.
 */
#include "engine/ui/qt_document_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/engine_init.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "engine/storage/xml_values.h"
#include "engine/text/dtp_memo_shape.h"
#include "platform/manual_timer.h"
#include "qt_test_application.h"

namespace {

using enginetest::EnsureQtApplication;

// Every test starts with a shown view, one page and one rectangle on it. The document is made
// before the view, which takes it by reference, and the members are declared in that order so that
// the view is destroyed first.
class QtDocumentViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureQtApplication();
    engine::InitEngine();
    document = std::make_unique<engine::TdtpDocument>();
    view = std::make_unique<engine::TQtDocumentView>(*document);
    view->resize(820, 620);
    view->show();
    // 2 pixels per millimetre, the page at the client's top-left corner.
    document->SetViewStyle(engine::vsNormal);
    document->SetScale(2);
    document->UpdateExtent();
    auto shape = std::make_unique<engine::TdtpRectangleShape>();
    // In client pixels the shape spans 20 * 2 = 40 to (20 + 30) * 2 = 100 across and 40 to 80
    // down, so the tests hit it at (60, 60).
    shape->SetDocBounds(20, 20, 30, 20);
    // The plain pointer is taken before the document receives ownership, and is valid only while
    // the document keeps the shape.
    rectangle = shape.get();
    document->AddShape(std::move(shape));
  }

  // In Qt's terms button is the one whose state changed and buttons are those held after the
  // event. A drag's move therefore passes NoButton with LeftButton, and its release LeftButton
  // with NoButton.
  void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(p), QPointF(view->viewport()->mapToGlobal(p)), button, buttons,
                      Qt::NoModifier, &mouse);
    QApplication::sendEvent(view->viewport(), &event);
  }

  // Sends only the press, without a release, straight to the target whether or not it has the
  // keyboard focus.
  void PressKey(QWidget& target, int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, 0, 0, 0, QString(), false, 1, &keyboard);
    QApplication::sendEvent(&target, &event);
  }

  // Opens the view's context menu at p; chooser runs on the open menu, which is then closed.
  void OpenContextMenu(QPoint p, const std::function<void(QMenu&)>& chooser) {
    // Stays false when the event below opens no menu, as the timer then gets no event loop to fire
    // in; the check at the end reports that.
    bool ran = false;
    // Gone with this call, so it never fires after it.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ran = true;
      if (!menu) return;
      chooser(*menu);
      // A chooser that picked an item has already closed the menu. Otherwise it must be closed
      // here, or its event loop would go on and the sendEvent below would not return.
      if (menu->isVisible()) menu->close();
    });
    // Started before the event is sent, because sendEvent comes back only after the menu has
    // closed.
    timer.start(0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, p, view->viewport()->mapToGlobal(p));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_TRUE(ran);
  }

  // Picks the item by keyboard, so that the menu closes and reports the choice in its usual way.
  // The index counts from 0 and must be within the menu's actions.
  void Choose(QMenu& menu, int index) {
    menu.setActiveAction(menu.actions().at(index));
    PressKey(menu, Qt::Key_Return);
  }

  // The left of the page's first shape as the page saves it.
  double SavedLeft() {
    // Goes through the saved XML rather than a getter, so the tests see the position that would be
    // stored. Only the first "Shape" element is read, which is the fixture's rectangle.
    pugi::xml_document xml;
    pugi::xml_node root = xml.append_child("Page");
    document->GetCurrentPage()->SaveToXml(root);
    return engine::ReadFloat(root.child("Shape"), "DocLeft", 0);
  }

  // The tests' own input devices, gone with the test.
  QPointingDevice mouse{"test mouse",
                        1,
                        QInputDevice::DeviceType::Mouse,
                        QPointingDevice::PointerType::Generic,
                        QInputDevice::Capability::Position,
                        1,
                        3};
  QInputDevice keyboard{"test keyboard", 2, QInputDevice::DeviceType::Keyboard};
  std::unique_ptr<engine::TdtpDocument> document;
  std::unique_ptr<engine::TQtDocumentView> view;
  // Owned by the document.
  engine::TdtpShape* rectangle = nullptr;
};

TEST_F(QtDocumentViewTest, PressMoveReleaseMovesTheShape) {
  EXPECT_DOUBLE_EQ(SavedLeft(), 20);
  Send(QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(rectangle->Selected());
  Send(QEvent::MouseMove, {70, 60}, Qt::NoButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {80, 70}, Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(document->OutlineShown());
  Send(QEvent::MouseButtonRelease, {80, 70}, Qt::LeftButton, Qt::NoButton);
  // The drag went from (60, 60) to (80, 70): 20 pixels right and 10 down, or 10 and 5 millimetres
  // at this zoom. The left goes from 20 to 30 and the top from 20 to 25.
  EXPECT_DOUBLE_EQ(SavedLeft(), 30);
  EXPECT_FLOAT_EQ(rectangle->DocTop(), 25);
}

TEST_F(QtDocumentViewTest, ShowsThePageAndTheCursorOverShapes) {
  const QImage shown = view->viewport()->grab().toImage();
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
  // The page is 210 mm wide, or 420 pixels, so x = 600 lies to the right of it.
  EXPECT_NE(shown.pixelColor(600, 10), QColor(Qt::white));
  Send(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::PointingHandCursor);
  // This is millimetre (150, 150), on the page but outside the rectangle.
  Send(QEvent::MouseMove, {300, 300}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// A message box opened while the document paints (a photo or a mask that cannot be read) runs
// an event loop of its own: the view's paints and resizes inside it must leave the paint that
// is under way alone.
TEST_F(QtDocumentViewTest, APaintWhileTheDocumentPaintsLeavesItAlone) {
  // depth counts the background paints under way and deepest keeps its highest value, which
  // reaches 2 if a paint starts inside another.
  int depth = 0;
  int deepest = 0;
  document->OnPaintBackground = [&](engine::TdtpDocument*, engine::TCanvas32&,
                                    const platform::TRect&) {
    deepest = std::max(deepest, ++depth);
    // Only the outermost paint opens the nested loop; a paint inside it would otherwise open
    // another one, and so on.
    if (depth == 1) {
      QEventLoop dialog;
      // Fires once exec runs below, so the resize, the repaint request and the grab all happen
      // while the outer paint is still waiting in its handler.
      QTimer::singleShot(0, [&] {
        view->resize(700, 500);
        view->Invalidate();
        view->viewport()->grab();
        dialog.quit();
      });
      dialog.exec();
    }
    --depth;
  };
  view->Invalidate();
  // Grabbing renders the widget at once, without waiting for a paint event from the event loop.
  view->viewport()->grab();
  EXPECT_EQ(deepest, 1);
  // Taken out before the next grab, which would otherwise run the nested loop and its resize
  // again.
  document->OnPaintBackground = nullptr;
  const QImage shown = view->viewport()->grab().toImage();
  EXPECT_EQ(shown.size(), view->viewport()->size()) << "painted whole at the new size";
  EXPECT_EQ(shown.pixelColor(10, 10), QColor(Qt::white));
}

// The document's timers on a manual clock while it lives.
class ManualTimersScope {
 public:
  // The factory holds a pointer to the member below, so the destructor takes it back before that
  // member goes.
  ManualTimersScope() { platform::SetTimerFactory(&timers); }
  ~ManualTimersScope() { platform::SetTimerFactory(nullptr); }
  platform::TManualTimers timers;
};

QLabel* ShownHint(const QWidget& view) {
  // Qt::ToolTip is made of several bits, some shared with other window types, so the masked flags
  // are compared with the whole value and not just with zero. A hint that was hidden but still
  // exists as a child is passed over by the visibility test.
  for (QLabel* label : view.findChildren<QLabel*>())
    if ((label->windowFlags() & Qt::ToolTip) == Qt::ToolTip && label->isVisible()) return label;
  return nullptr;
}

TEST_F(QtDocumentViewTest, HintShowsBelowTheMouseAfterItsPauseAndHides) {
  ManualTimersScope clock;
  rectangle->SetHint("Rectangle hint");
  rectangle->SetShowHint(true);
  Send(QEvent::MouseMove, {60, 60}, Qt::NoButton, Qt::NoButton);
  // Stops one tick short of the pause, so that the single tick after it proves the exact moment at
  // which the hint appears.
  clock.timers.Advance(document->HintPause() - 1);
  EXPECT_EQ(ShownHint(*view), nullptr);
  clock.timers.Advance(1);
  const QLabel* hint = ShownHint(*view);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->text(), "Rectangle hint");
  // The document's $E0FFFF, a BGR colour.
  EXPECT_TRUE(hint->styleSheet().contains("#ffffe0"));
  // The hint keeps the mouse's x and stands 24 pixels below its y: 60 + 24 = 84.
  EXPECT_EQ(hint->pos(), view->viewport()->mapToGlobal(QPoint(60, 84)));
  EXPECT_LE(hint->maximumWidth(), view->screen()->geometry().width() / 2);
  clock.timers.Advance(document->HintHidePause());
  EXPECT_EQ(ShownHint(*view), nullptr);
}

TEST_F(QtDocumentViewTest, EditPopupOffersCutCopyPasteAndReportsTheChoice) {
  auto memo = std::make_unique<engine::TdtpMemoShape>();
  // In client pixels the memo covers 200 to 280 across and 40 to 80 down, so the menu asked for at
  // (220, 60) opens over the edited text.
  memo->SetDocBounds(100, 20, 40, 20);
  engine::TdtpShape* edited = memo.get();
  document->AddShape(std::move(memo));
  document->BeginShapeEdit(edited);
  ASSERT_EQ(document->DragState(), 5);
  std::vector<std::string> chosen;
  document->EditPopupMenu().OnClick = [&](const engine::TPopupMenu::TItem& item) {
    chosen.push_back(item.Caption);
  };
  QStringList captions, shortcuts;
  OpenContextMenu({220, 60}, [&](QMenu& menu) {
    for (const QAction* action : menu.actions()) {
      captions << action->text();
      shortcuts << action->shortcut().toString();
    }
    // Index 1 is the second entry, Copy. The texts are gathered first, as the menu's actions may
    // not outlive the choice.
    Choose(menu, 1);
  });
  EXPECT_EQ(captions, QStringList({"Cut", "Copy", "Paste"}));
  EXPECT_EQ(shortcuts, QStringList({"Ctrl+X", "Ctrl+C", "Ctrl+V"}));
  EXPECT_EQ(chosen, std::vector<std::string>{"Copy"});
  // Closed without a choice, the menu reports nothing.
  OpenContextMenu({220, 60}, [](QMenu&) {});
  EXPECT_EQ(chosen.size(), 1u);
  document->EndShapeEdit(true);
}

TEST_F(QtDocumentViewTest, ShowsTheFocusedShapesOwnMenu) {
  engine::TPopupMenu own;
  own.Add("Bring to front", "");
  std::vector<std::string> chosen;
  own.OnClick = [&](const engine::TPopupMenu::TItem& item) { chosen.push_back(item.Caption); };
  rectangle->SetPopupMenu(&own);
  // A full click on the shape gives it the focus before the menu is asked for.
  Send(QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseButtonRelease, {60, 60}, Qt::LeftButton, Qt::NoButton);
  OpenContextMenu({60, 60}, [this](QMenu& menu) { Choose(menu, 0); });
  EXPECT_EQ(chosen, std::vector<std::string>{"Bring to front"});
}

TEST_F(QtDocumentViewTest, DragOutCarriesTheSelectionAndMovesNothing) {
  rectangle->SetSelected(true);
  // Taken before the drag, to be compared further down with the data that the drag itself carries.
  const std::unique_ptr<QMimeData> data = view->SelectionMimeData();
  ASSERT_TRUE(data->hasFormat(engine::TQtDocumentView::kSelectionMimeType));
  pugi::xml_document xml;
  const QByteArray text = data->data(engine::TQtDocumentView::kSelectionMimeType);
  ASSERT_TRUE(xml.load_buffer(text.constData(), text.size()));
  EXPECT_STREQ(xml.document_element().name(), "Selection");
  EXPECT_STREQ(xml.document_element().child("shape").child_value("ClassName"),
               rectangle->ClassName());
  // Dragged past the control's edge, the move becomes a drag-and-drop; where the platform runs
  // one, Escape cancels it.
  QTimer escape;
  escape.setSingleShot(true);
  QObject::connect(&escape, &QTimer::timeout, [&] { PressKey(*view->viewport(), Qt::Key_Escape); });
  // Started before the mouse events, because a platform that runs the drag does so in a loop
  // inside the last move, and only a timer that is already waiting can end it.
  escape.start(0);
  Send(QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton, Qt::LeftButton);
  Send(QEvent::MouseMove, {70, 60}, Qt::NoButton, Qt::LeftButton);
  // x = -5 lies left of the viewport, which is what turns the move into a drag-and-drop.
  Send(QEvent::MouseMove, {-5, 60}, Qt::NoButton, Qt::LeftButton);
  // The finished drag is deleted later, so it is still there.
  const QDrag* drag = view->findChild<QDrag*>();
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->mimeData()->data(engine::TQtDocumentView::kSelectionMimeType), text);
  Send(QEvent::MouseButtonRelease, {-5, 60}, Qt::LeftButton, Qt::NoButton);
  // Also lets the Escape timer fire here if no drag loop has run it.
  QApplication::processEvents();
  EXPECT_FALSE(document->OutlineShown());
  // The left is still the fixture's 20: leaving the control dropped the move that the first steps
  // had begun.
  EXPECT_DOUBLE_EQ(SavedLeft(), 20);
}

TEST_F(QtDocumentViewTest, ScrollBarsFollowTheExtent) {
  // 594 pixels of page height at 2 pixels per millimetre: no room for more at 4.
  document->SetScale(4);
  // The page is now 297 * 4 = 1188 pixels high in a view of 620, so the vertical bar has to
  // appear.
  document->UpdateExtent();
  QScrollBar* bar = view->verticalScrollBar();
  ASSERT_TRUE(bar->isVisible());
  EXPECT_EQ(document->ClientHeight(), view->viewport()->height());
  bar->setValue(100);
  EXPECT_FLOAT_EQ(document->VertPosition(), 100);
  // The bar and VertPosition count pixels while WindowTop is in millimetres: 100 / 4 = 25.
  EXPECT_FLOAT_EQ(document->WindowTop(), 25);
}

TEST_F(QtDocumentViewTest, RulersFollowTheView) {
  view->SetRulersVisible(true);
  ASSERT_NE(document->RulerTop(), nullptr);
  EXPECT_FLOAT_EQ(document->RulerTop()->ScreenDpm(), 2);
  // The viewport starts below the top ruler, so mouse positions inside it do not include the
  // ruler's height.
  EXPECT_GE(view->viewport()->geometry().top(), document->RulerTop()->Height());
  Send(QEvent::MouseMove, {60, 45}, Qt::NoButton, Qt::NoButton);
  // The top ruler marks the mouse's x and the left ruler its y, both in viewport pixels.
  EXPECT_EQ(document->RulerTop()->HairLinePos(), 60);
  EXPECT_EQ(document->RulerLeft()->HairLinePos(), 45);
  view->SetRulersVisible(false);
  // Hiding the rulers detaches them from the document, so a pointer to one must not be kept across
  // this call.
  EXPECT_EQ(document->RulerTop(), nullptr);
}

}  // namespace
namespace {

// Laid out inside a main window, the view fits the page after several sizes; the rulers end up
// measuring from the page's final place.
TEST(QtDocumentViewLayoutTest, RulersMeasureFromThePageOnceLaidOut) {
  // The document is declared before the window, so the window and the view it owns are destroyed
  // first.
  EnsureQtApplication();
  engine::InitEngine();
  engine::TdtpDocument document;
  QMainWindow window;
  window.resize(1024, 700);
  auto* view = new engine::TQtDocumentView(document, &window);
  // Switched on before the window is shown, so the rulers have to follow the sizes that the layout
  // gives the view afterwards.
  view->SetRulersVisible(true);
  window.setCentralWidget(view);
  window.show();
  const float pageLeft = document.GetCurrentPage()->DocLeft();
  // The page stands 10 pixels from the client's left edge, turned into millimetres by the zoom: at
  // a scale of 2 that would be 5 mm.
  EXPECT_FLOAT_EQ(pageLeft, 10 / document.Scale());
  // The offset is the negative of the page's place, which puts the ruler's zero on the page's
  // edge. The left ruler is held to the same value, as the gap above the page is expected to equal
  // the one beside it.
  EXPECT_NEAR(document.RulerTop()->Offset(), -pageLeft, 1e-4);
  EXPECT_NEAR(document.RulerLeft()->Offset(), -pageLeft, 1e-4);
  EXPECT_FLOAT_EQ(document.RulerTop()->ScreenDpm(), document.Scale());
}

}  // namespace
