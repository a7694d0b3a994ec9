#pragma once

#include <exception>
#include <string>

#include "editor/properties/property_frame_model.h"

namespace editor {

// Runs a command of the property frame where the user's click ends: a failure is mailed with
// where it happened and leaves the frame empty, and no exception reaches the window system.
template <class F>
void RunGuarded(TPropertyFrameModel& frame, const char* where, F&& command) {
  try {
    command();
  } catch (const std::exception& e) {
    frame.Fail(std::string(where) + e.what());
  }
}

}  // namespace editor
