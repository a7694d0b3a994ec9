#pragma once

#include <functional>

#include "engine/shapes/vcl_control.h"
#include "platform/bitmap32.h"

namespace engine {

// Paints a picture of a control of the bitmap's size into the bitmap. The window layer installs
// one at start-up (a widget that is never shown); without one control shapes paint nothing.
using TControlPainter = std::function<void(const TVclControl& control, platform::TBitmap32& into)>;

void SetControlPainter(TControlPainter painter);
const TControlPainter& ControlPainter();

}  // namespace engine
