#pragma once

#include <Qt>

#include "engine/document/control_input.h"

namespace engine {

// Qt's modifiers and held buttons as the class library's shift set.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The button of a press or release; any other button counts as the left one.
TMouseButton ButtonOf(Qt::MouseButton button);

}  // namespace engine
