#pragma once

#include <filesystem>
#include <string>

#include "platform/bitmap32.h"

namespace pbtool {

// A labelled stand-in for artwork the installation names but does not ship: a coloured figure
// with its label written across it, so that whoever sees it knows it is no real picture.
class TStandInPicture {
 public:
  // box: the whole picture; disc: an ellipse on transparency (cliparts, masks); ring: a border
  // around a transparent middle (decorative frames).
  enum class TShape { Box, Disc, Ring };

  TStandInPicture(int width, int height, platform::TColor32 color, TShape shape);

  // The label across the middle, or across the middle of the upper half: a background on a
  // spread shows its picture from the top, across the spread's width.
  void Label(const std::string& text, bool upperHalf = false);
  // PNG with its alpha, or JPEG for a ".jpg" or ".jpeg" name.
  void Save(const std::filesystem::path& file) const;
  const platform::TBitmap32& Bitmap() const { return FBitmap; }

  static TShape ShapeNamed(const std::string& name);

 private:
  void Draw(platform::TColor32 color, TShape shape);

  platform::TBitmap32 FBitmap;
};

}  // namespace pbtool
