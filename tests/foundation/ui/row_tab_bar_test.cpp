/*
 * Checks that a tab bar which wraps its tabs over several rows keeps them reachable in a panel too
 * narrow for one row. The fixture fills a shown TRowTabWidget with captioned labels; the tests
 * resize it or hide a tab, run the event loop so that the layout settles, and then read rectangles
 * from the bar. Clicks are sent as mouse events to the bar, and their effect is read from the
 * widget's current page.
 */
#include "foundation/ui/row_tab_bar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMouseEvent>
#include <QStackedWidget>

#include "foundation/ui/row_tab_widget.h"
#include "ui_test_app.h"

namespace foundation {
namespace {

const char* const kCaptions[] = {"Páginas",    "Tapas",
                                 "Plantillas", "Fondos",
                                 "Cliparts",   "Nuevos textos y casillas",
                                 "Mis fotos",  "Opciones del producto"};

// A narrow panel of many tabs, as the editor's resource panel is.
class RowTabBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* caption : kCaptions)
      tabs.addTab(new QLabel(caption), QString::fromUtf8(caption));
    tabs.resize(285, 500);
    tabs.show();
    QCoreApplication::processEvents();
  }

  TRowTabBar& Bar() { return tabs.RowBar(); }

  void Press(QPoint at) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), Bar().mapToGlobal(QPointF(at)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Bar(), &press);
  }

  QApplication& app = App();  // before the widget
  TRowTabWidget tabs;
};

TEST_F(RowTabBarTest, EveryVisibleTabLiesWholeInsideTheBarInOrderWithoutOverlap) {
  for (const int width : {285, 420, 900}) {
    tabs.resize(width, 500);
    QCoreApplication::processEvents();
    QRect previous;
    for (int i = 0; i < tabs.count(); ++i) {
      const QRect tab = Bar().rowTabRect(i);
      EXPECT_TRUE(Bar().rect().contains(tab)) << width << ": " << i;
      EXPECT_GT(tab.width(), Bar().fontMetrics().horizontalAdvance(Bar().tabText(i)))
          << "caption cut at " << width;
      if (i > 0) {
        EXPECT_FALSE(tab.intersects(previous)) << width << ": " << i;
        // A tab either starts a lower row or stands further right in the same one.
        EXPECT_TRUE(tab.top() > previous.top() || tab.left() > previous.left()) << "in order";
      }
      previous = tab;
    }
    EXPECT_EQ(Bar().width(), width) << "each row spans the panel";
    EXPECT_LE(Bar().sizeHint().width(), Bar().width()) << "nothing out of sight";
  }
}

TEST_F(RowTabBarTest, ThePagesStartBelowTheRows) {
  // QRect::bottom() is the last pixel inside the tab, hence the added one: with rows 30 high and a
  // last bottom of 89, 89 / 30 + 1 gives 3.
  const int rows = Bar().rowTabRect(tabs.count() - 1).bottom() / Bar().rowTabRect(0).height() + 1;
  EXPECT_GT(rows, 2);
  EXPECT_EQ(Bar().height(), rows * Bar().rowTabRect(0).height());
  EXPECT_GE(tabs.currentWidget()->mapTo(&tabs, QPoint(0, 0)).y(), Bar().geometry().bottom());
}

TEST_F(RowTabBarTest, AClickOnATabShowsItsPageAndAHiddenTabGivesItsRoom) {
  Press(Bar().rowTabRect(6).center());
  EXPECT_EQ(tabs.currentIndex(), 6);
  // Tab 5 has the longest caption and comes before tab 7, so hiding it has to move tab 7.
  const QRect before = Bar().rowTabRect(7);
  tabs.setTabVisible(5, false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Bar().rowTabRect(5).isNull());
  EXPECT_NE(Bar().rowTabRect(7), before) << "the rows flow again";
  Press(Bar().rowTabRect(7).center());
  EXPECT_EQ(tabs.currentIndex(), 7);
  EXPECT_EQ(Bar().RowTabAt(QPoint(-5, -5)), -1);
}

}  // namespace
}  // namespace foundation
