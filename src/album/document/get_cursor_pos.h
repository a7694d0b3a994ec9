#pragma once

#include <stdexcept>
#include <string>

namespace album {

// The pointer's position could not be had from the window: "GetCursorPos:" + why.
class EgetCursorPos : public std::runtime_error {
 public:
  explicit EgetCursorPos(const std::string& why) : std::runtime_error("GetCursorPos:" + why) {}
};

}  // namespace album
