#pragma once

#include <QRect>
#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// What a user would see wrong on one control of a shown window.
struct WindowFault {
  QString Window;   // the window's object name
  QString Control;  // the control's object name, or its class and place when it has none
  QRect Geometry;   // the control's geometry in the window (the window's own: on the screen)
  std::string What;
};

// The faults of a shown window as it stands on its screen:
// - the window is larger than the screen's available area or lies outside it;
// - a visible control has no width or height, or is smaller than its minimum size hint;
// - a visible control's text is wider than the control (a word-wrapped label's: higher);
// - a visible control reaches outside its parent, where it is cut off (a scroll area's contents
//   are left out: they scroll);
// - two visible sibling controls lie over each other, unless one is laid over on purpose: a
//   control that its parent's layout does not manage, over a parent with a layout.
// Qt's own parts of its composite controls (scroll bars, spin box editors, tab scrollers) are
// left to Qt.
std::vector<WindowFault> WindowFaults(const QWidget& window);

// One line a fault: window, control, geometry and what is wrong.
std::string Describe(const std::vector<WindowFault>& faults);

}  // namespace testsupport
