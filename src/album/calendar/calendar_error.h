#pragma once

#include <stdexcept>

namespace album {

// A calendar value the component refuses (an impossible date, a year start out of range).
class ECalendarError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace album
