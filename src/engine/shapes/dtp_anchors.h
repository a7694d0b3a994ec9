#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

// How a child follows its resized group; the values are bit positions of the stored set.
enum class TdtpAnchor : uint8_t {
  Default = 0,
  PosXProp = 1,
  PosYProp = 2,
  SizeXProp = 3,
  SizeYProp = 4,
  LeftLock = 5,
  TopLock = 6,
  RightLock = 7,
  BottomLock = 8,
};

class TdtpAnchors {
 public:
  constexpr TdtpAnchors() = default;
  constexpr TdtpAnchors(std::initializer_list<TdtpAnchor> anchors) {
    for (TdtpAnchor a : anchors) FBits |= Bit(a);
  }
  static constexpr TdtpAnchors FromBits(uint16_t bits) {
    TdtpAnchors r;
    r.FBits = bits & 0x1FF;
    return r;
  }
  // {Default, LeftLock, TopLock}: the set of a new shape.
  static constexpr TdtpAnchors Initial() {
    return {TdtpAnchor::Default, TdtpAnchor::LeftLock, TdtpAnchor::TopLock};
  }

  constexpr bool Contains(TdtpAnchor a) const { return (FBits & Bit(a)) != 0; }
  constexpr uint16_t Bits() const { return FBits; }
  friend constexpr bool operator==(TdtpAnchors, TdtpAnchors) = default;

 private:
  static constexpr uint16_t Bit(TdtpAnchor a) {
    return static_cast<uint16_t>(1u << static_cast<int>(a));
  }
  uint16_t FBits = 0;
};

}  // namespace engine
