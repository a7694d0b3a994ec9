#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace foundation {

// One listed value of an option, and whether no matching article carries it.
struct TV {
  TV(std::string key, bool unavailable) : Unavailable(unavailable), Key(std::move(key)) {}

  bool Unavailable;
  std::string Key;
};

// A choice already made: the option kind (TOptionKind) and the chosen value.
struct SelectedOption {
  uint8_t Kind = 0;
  std::string Value;
};

}  // namespace foundation
