#pragma once

#include <cstdint>
#include <stdexcept>

#include "platform/color32.h"

namespace platform {
class TCustomResampler;
}

namespace engine {

// Where a rendering goes: the screen (screen-only extras are drawn), an output (printer, preview,
// picture), or an output without the page's background fill.
enum TDeviceType : uint8_t { dtScreen = 0, dtPrinter = 1, dtTransparent = 2 };

// What one paint hands down the whole shape tree.
struct TdtpPaintInfo {
  TDeviceType Mode = dtScreen;
  // Clears a new render buffer (with alpha 0) and is the buffer's outer colour.
  platform::TColor32 BackgroundColor = 0;
  // Target pixels per millimetre.
  float Scale = 1;
  // Owned by the caller; every target bitmap gets its own copy. nullptr: nearest.
  const platform::TCustomResampler* Resampler = nullptr;
  // Each buffered shape frees its buffer once it is blended.
  bool FreeBufferAfter = false;
  // A buffer drawn at a larger scale than asked for is redrawn rather than reused.
  bool ExactScale = false;
};

// A failure while painting a shape; the text tells the stage ("SetTransform:",
// "dtpshape:paintdib:") followed by the original message.
class EShapePaintError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
