#include "whole_number.h"

#include <charconv>
#include <stdexcept>

namespace labsim {

long long ParseWholeNumber(std::string_view what, const std::string& text, long long min,
                           long long max) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < min || value > max) {
    throw std::runtime_error(std::string(what) + " must be a whole number from " +
                             std::to_string(min) + " to " + std::to_string(max) + ", not \"" +
                             text + "\"");
  }
  return value;
}

}  // namespace labsim
