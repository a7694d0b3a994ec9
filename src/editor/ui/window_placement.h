#pragma once

#include <QSize>

class QWidget;

namespace editor {

// Gives a window its designed size, as far as the screen's free area holds it, centred there.
void PlaceAtDesignedSize(QWidget& window, QSize designed);

}  // namespace editor
