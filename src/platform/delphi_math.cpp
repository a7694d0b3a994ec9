#include "platform/delphi_math.h"

#include <cmath>

namespace platform {
namespace {

// 2^63: doubles at or past it (or below its negative) have no int64 value.
constexpr double kLimit = 9223372036854775808.0;

int64_t CheckedInt(double whole) {
  if (!(whole >= -kLimit && whole < kLimit)) throw EInvalidOp();
  return static_cast<int64_t>(whole);
}

}  // namespace

int64_t DelphiRound(double x) {
  const double low = std::floor(x);
  const double diff = x - low;
  double r = low;
  if (diff > 0.5 || (diff == 0.5 && std::fmod(low, 2.0) != 0.0)) r = low + 1.0;
  return CheckedInt(r);
}

int64_t DelphiTrunc(double x) { return CheckedInt(std::trunc(x)); }

}  // namespace platform
