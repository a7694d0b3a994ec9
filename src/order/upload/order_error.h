#pragma once

#include <stdexcept>

namespace order {

// An order that cannot be packed or sent; the text is the system's message.
class EOrderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace order
