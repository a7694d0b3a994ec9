#pragma once

#include <string>

namespace foundation {

// The windows' decimal numbers: the decimal separator is "," whatever the process locale,
// with at least one integer digit ("##0.00" for two decimals: 1,50 and 0,25).
std::string DecimalText(double value, int decimals);

}  // namespace foundation
