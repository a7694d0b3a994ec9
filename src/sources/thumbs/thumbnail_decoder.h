#pragma once

#include <filesystem>
#include <memory>

#include "platform/bitmap32.h"
#include "platform/color32.h"

namespace sources {

// What a thumbnail decode gives: the reduced picture and the file's own size.
struct TThumbnailDecode {
  std::unique_ptr<platform::TBitmap32> Picture;
  int SourceWidth = 0;
  int SourceHeight = 0;
  // The file's picture could not be read: the viewer is disabled.
  bool Unreadable = false;
};

// Decodes a file into a copy whose longer side is the limit (small pictures are enlarged), on
// white. JPEG comes from a DCT-scaled decode (the smallest scale still at least the limit) and a
// box reduction; ".PNG", ".JNG" and ".MNG" through the engine's readers with a Mitchell
// reduction, where the tint replaces every pixel's colour (masks show as silhouettes); ".EMF"
// and ".WMF" through the engine's metafile player; the rest through the picture decoder or the
// raster registry.
class TThumbnailDecoder {
 public:
  static constexpr int kLimit = 200;
  // What an unexpected failure leaves (no message, the viewer stays enabled).
  static constexpr int kBlankSide = 100;

  static TThumbnailDecode Decode(const std::filesystem::path& fileName, bool tint,
                                 platform::TColor32 tintColor, int limit = kLimit);
};

}  // namespace sources
