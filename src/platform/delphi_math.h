#pragma once

#include <cstdint>
#include <stdexcept>

namespace platform {

// Raised for a floating-point value that has no integer result (NaN, infinity, out of range).
class EInvalidOp : public std::runtime_error {
 public:
  EInvalidOp() : std::runtime_error("Invalid floating point operation") {}
};

// Round to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
int64_t DelphiRound(double x);

// The integer part: cuts toward zero (-2.7 -> -2).
int64_t DelphiTrunc(double x);

}  // namespace platform
