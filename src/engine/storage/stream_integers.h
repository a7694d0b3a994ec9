#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/stream.h"

namespace engine {

// Little-endian integers of the engine's stored layouts, read and written through a stream
// (short reads raise the stream's read error).
template <typename T>
T ReadLE(platform::TStream& stream) {
  static_assert(std::is_integral_v<T>);
  uint8_t bytes[sizeof(T)];
  stream.ReadBuffer(bytes, sizeof(T));
  std::make_unsigned_t<T> value = 0;
  for (size_t i = sizeof(T); i-- > 0;)
    value = static_cast<decltype(value)>((value << 8) | bytes[i]);
  return static_cast<T>(value);
}

template <typename T>
void WriteLE(platform::TStream& stream, T value) {
  static_assert(std::is_integral_v<T>);
  uint8_t bytes[sizeof(T)];
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i, bits = static_cast<decltype(bits)>(bits >> 8))
    bytes[i] = static_cast<uint8_t>(bits & 0xFF);
  stream.WriteBuffer(bytes, sizeof(T));
}

}  // namespace engine
