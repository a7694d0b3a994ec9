#pragma once

#include <QCursor>
#include <cstdint>

namespace engine {

// The class library's screen cursor numbers as Qt cursors, the engine's own nine ("ROTATION",
// "SIZECOPY" and the "CRDTPCROSS" family, -30 to -38) among them; unknown numbers give the arrow.
QCursor ScreenCursor(int16_t number);

}  // namespace engine
