/*
 * Drives a TWheelRouter with hand-made wheel events over a real, shown window and reads the result
 * off the scroll bars. The fixture lays out three scroll areas but names two of them to the
 * router, so the third stands for a widget the router must leave alone. Turn hands each event
 * straight to Route, whose answer says whether the wheel was taken.
 */
#include "editor/ui/window/wheel_router.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/ui_test_app.h"

namespace editor {
namespace {

constexpr int kStep = 7;

// A window of two browsers the wheel is routed to and one box it is not.
class WheelRouterTest : public ::testing::Test {
 protected:
  WheelRouterTest() {
    auto* row = new QHBoxLayout(&window_);
    for (QAbstractScrollArea** area : {&first_, &second_, &other_}) {
      *area = new QAbstractScrollArea(&window_);
      for (QScrollBar* bar : {(*area)->verticalScrollBar(), (*area)->horizontalScrollBar()}) {
        // The range has to be widened first: setValue clamps to the range, and the default maximum
        // of 99 would turn 500 into 99.
        bar->setRange(0, 1000);
        bar->setSingleStep(kStep);
        bar->setValue(500);
      }
      row->addWidget(*area);
    }
    window_.resize(600, 300);
    window_.show();
    // Lets the layout place the areas before a test maps their points to the screen.
    QCoreApplication::processEvents();
  }

  // Turns the wheel with the pointer over the widget; true when the router took it.
  bool Turn(QWidget& over, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
            QPoint local = {-1, -1}) {
    if (local.x() < 0) local = over.rect().center();
    QCursor::setPos(over.mapToGlobal(local));
    // The angle stays on the vertical axis in each case; Shift alone makes the scroll sideways.
    QWheelEvent event(local, over.mapToGlobal(local), {}, {0, delta}, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    return router_.Route(event);
  }

  // Members are built in this order, and a QWidget needs the application to exist, so this one
  // stays ahead of window_.
  const bool app_ = (foundation::App(), true);
  QWidget window_;
  QAbstractScrollArea *first_ = nullptr, *second_ = nullptr, *other_ = nullptr;
  TWheelRouter router_{window_, [this] {
                         return std::vector<QAbstractScrollArea*>{first_, second_};
                       }};
};

TEST_F(WheelRouterTest, TheBrowserUnderThePointerScrollsByTheSystemsLines) {
  // With a system setting of 3 lines a notch moves a bar by 3 * 7 = 21, from 500 to 521 or 479.
  const int lines = QApplication::wheelScrollLines() * kStep;
  const struct {
    const char* Name;
    QAbstractScrollArea* WheelOver;
    int Delta;
    Qt::KeyboardModifiers Modifiers;
    int Vertical, Horizontal;
  } cases[] = {
      {"down", first_, -120, Qt::NoModifier, 500 + lines, 500},
      {"up", first_, 120, Qt::NoModifier, 500 - lines, 500},
      {"a still wheel goes down", second_, 0, Qt::NoModifier, 500 + lines, 500},
      {"sideways with Shift", second_, -120, Qt::ShiftModifier, 500, 500 + lines},
  };
  for (const auto& c : cases) {
    c.WheelOver->verticalScrollBar()->setValue(500);
    c.WheelOver->horizontalScrollBar()->setValue(500);
    EXPECT_TRUE(Turn(*c.WheelOver->viewport(), c.Delta, c.Modifiers)) << c.Name;
    EXPECT_EQ(c.WheelOver->verticalScrollBar()->value(), c.Vertical) << c.Name;
    EXPECT_EQ(c.WheelOver->horizontalScrollBar()->value(), c.Horizontal) << c.Name;
  }
  EXPECT_EQ(router_.BrowserAt(first_->mapToGlobal(first_->rect().center())), first_)
      << "the scroll box itself as well as its direct children";
}

TEST_F(WheelRouterTest, AnywhereElseTheWheelIsLeftToTheWidget) {
  EXPECT_FALSE(Turn(*other_->viewport(), -120));
  // The default point would be the window's centre, which lies over second_, the middle column.
  EXPECT_FALSE(Turn(window_, -120, Qt::NoModifier, {2, 2})) << "the window's own margin";
  for (QAbstractScrollArea* area : {first_, second_})
    EXPECT_EQ(area->verticalScrollBar()->value(), 500);
}

}  // namespace
}  // namespace editor
