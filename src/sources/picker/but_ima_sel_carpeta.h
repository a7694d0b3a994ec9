#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap32.h"
#include "platform/geometry.h"
#include "sources/thumbs/thumbnail_decode_target.h"

namespace sources {

// One preview tile of the folder picker: the picture of a file, fitted into the paint box with
// a black frame, and the file name under it. The picture is decoded on the first paint, or
// elsewhere (TakeDecode) while the box shows framed and empty.
class TButImaSelCarpeta : public TThumbnailDecodeTarget {
 public:
  static constexpr int kWidth = 120;
  static constexpr int kHeight = 100;
  static constexpr int kBoxWidth = 110;
  static constexpr int kBoxHeight = 80;
  static constexpr platform::TPoint kBoxOrigin{5, 3};
  // The caption's label under the paint box.
  static constexpr platform::TRect kCaptionRect{2, 85, 118, 98};
  static constexpr platform::TColor32 kTileColour = 0xFFC0C0C0u;  // silver

  explicit TButImaSelCarpeta(std::string path);

  const std::string& Path() const { return FPath; }
  // The file name without its folder.
  std::string Caption() const;
  bool Failed() const { return FFailed; }

  // The tile's place among n tiles already there in a scroll box of that width; scrollY is
  // taken off while the box shows its own scroll bar.
  static platform::TPoint Placement(int n, int boxWidth, int scrollY, bool ownScrollBar);
  // The picture's size fitted into a box, keeping its aspect ratio.
  static platform::TPoint FitSize(int width, int height, int boxWidth, int boxHeight);

  // The paint box's pixels; the first call decodes the picture. A picture that cannot be read
  // leaves the box filled with the tile colour and framed.
  const platform::TBitmap32& Paint();
  // The paint box with what has been decoded so far: framed and filled with the tile colour
  // until the picture comes; one that cannot be read comes as a white square.
  const platform::TBitmap32& PaintDecoded();
  bool NeedsDecode() const override { return !FPicture; }
  // Takes the picture decoded elsewhere and tells OnDecoded.
  void TakeDecode(TThumbnailDecode decode) override;
  // The picture has come: the tile is to be painted again.
  std::function<void()> OnDecoded;

 protected:
  std::function<TThumbnailDecode()> Decoder() const override;

 private:
  static TThumbnailDecode Decode(const std::string& path);
  void Accept(TThumbnailDecode decode);
  const platform::TBitmap32& Compose(bool withPicture);

  std::string FPath;
  std::unique_ptr<platform::TBitmap32> FPicture;
  platform::TBitmap32 FBox;
  bool FFailed = false;
};

}  // namespace sources
