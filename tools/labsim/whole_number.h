#pragma once

#include <string>
#include <string_view>

namespace labsim {

// The whole number a command-line option or control parameter holds, within [min, max];
// otherwise throws std::runtime_error naming the option, the range and the text given.
long long ParseWholeNumber(std::string_view what, const std::string& text, long long min,
                           long long max);

}  // namespace labsim
