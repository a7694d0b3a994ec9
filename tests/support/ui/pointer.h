#pragma once

#include <QPoint>
#include <Qt>

#include <QRect>

class QTabBar;
class QWidget;

namespace testsupport {

// The mouse of the window tests: a click lands on whatever lies at that point of the screen, as
// the window system hands it to the window there, not on a control the test holds; a control
// covered by another is not clicked.

// Moves there, then presses and releases the button.
void ClickAt(QPoint global, Qt::MouseButton button = Qt::LeftButton);
// A click in the middle of where the control shows.
void Click(const QWidget& control);
// Where a tab bar shows its tab: a bar that wraps its tabs onto rows tells it through its
// rowTabRect method.
QRect TabPlace(const QTabBar& bar, int index);
// A click on a tab bar's tab, its scroll arrows first when the tab is out of sight.
void ClickTab(QTabBar& bar, int index);

}  // namespace testsupport
