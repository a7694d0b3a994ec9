#pragma once

#include <QPoint>

class QWidget;

namespace testsupport {

// Where the X server shows a point of a widget: what the user sees on the screen. Qt's own
// idea of a top-level's place can lag behind the window manager's (a frameless dialog that
// openbox places keeps Qt's first place), and a click aimed by it misses what it aims at.
// Main thread; a widget of a shown window.
QPoint ShownAt(const QWidget& widget, QPoint local);

}  // namespace testsupport
