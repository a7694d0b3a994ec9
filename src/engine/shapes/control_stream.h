#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/shapes/vcl_control.h"

namespace engine {

// A stored control that cannot be read.
class EControlStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the binary component form ("TPF0") of one control of the expected class: its bounds,
// caption or text, enabled, visible, font and colour. Every other property (events included) is
// skipped and child components are not read. Raises EControlStreamError for a form that is
// cut short, of another class, or nested deeper than a few levels.
TVclControl ReadControlStream(std::string_view bytes, const std::string& className);

// The binary component form of the control, holding the same properties.
std::string WriteControlStream(const TVclControl& control);

}  // namespace engine
