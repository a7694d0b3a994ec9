#pragma once

#include <cstdint>

namespace engine {

// The engine's own screen cursors, registered at start-up under these numbers.
enum TdtpScreenCursor : int16_t {
  crDtpRotation = -30,
  crDtpSizeCopy = -31,
  crDtpCross = -32,
  crDtpCrossLine = -33,
  crDtpCrossArrow = -34,
  crDtpCrossRectangle = -35,
  crDtpCrossEllipse = -36,
  crDtpCrossText = -37,
  crDtpCrossImage = -38,
};

}  // namespace engine
