#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace packages {

static_assert(std::endian::native == std::endian::little,
              "the container's integers are little-endian and read in place");

// Unaligned little-endian loads and stores of the container's fixed-size fields.
template <class T>
T GetLE(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class T>
void PutLE(uint8_t* p, T value) {
  std::memcpy(p, &value, sizeof value);
}

}  // namespace packages
