#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A GUID with the field layout of the registry form
// {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};
  bool operator==(const TGUID&) const = default;
};

// A new random GUID (version 4) from the system's random source.
TGUID NewGuid();

// The registry form: braces, upper-case hexadecimal, 38 characters.
std::string GuidToString(const TGUID& guid);

// Reads the registry form (hexadecimal digits of either case); false for anything else.
bool TryStringToGuid(std::string_view text, TGUID& guid);

// GuidToString(NewGuid()).
std::string NewGuidString();

}  // namespace platform
