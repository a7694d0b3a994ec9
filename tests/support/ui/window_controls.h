#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace testsupport {

// The program's visible controls of a shown window, as the window checks and the window
// pictures see them: Qt's own parts of its composite controls (a scroll area's bars, a spin
// box's editor, a tab bar's scrollers) are left to Qt.

// The visible child controls of a parent, windows of their own left out.
std::vector<QWidget*> ShownChildren(const QWidget& parent);

// Qt's own parts, named "qt_..." by Qt; a tab widget's tab bar is a control, not a part.
bool QtPart(const QWidget& widget);

// Whether the program's controls lie under a control: not under Qt's composite controls nor
// under Qt's parts, except the scroll areas' viewports and the tab widgets' page stacks.
bool HoldsControls(const QWidget& widget);

// Every visible program control under the window, parents before children.
std::vector<const QWidget*> ShownControls(const QWidget& window);

// The control's object name; for one without, its nearest named parent's, its class and its
// place among that class's unnamed siblings ("PLogin/QLabel#2").
QString ControlName(const QWidget& window, const QWidget& control);

}  // namespace testsupport
