#pragma once

#include <filesystem>
#include <string>

#include "platform/bitmap32.h"

namespace album {
class TDocument;
class TPage;
}  // namespace album

namespace editor {

// The pictures of one book folder: album pages rendered at 60 dots per inch or taken from their
// thumbnails, cut into the halves the viewer turns and written as JPEG files of quality 90.
class TFlipPageImages {
 public:
  static constexpr float kRenderDpi = 60;
  // An inner page the book does not show yet.
  static constexpr int kPlaceholderSide = 10;
  // A page whose rendering failed.
  static constexpr int kBlankSide = 100;

  TFlipPageImages(album::TDocument& document, std::filesystem::path folder, bool useThumbnails);

  // The page's picture; its modified flag stays as it was. Raises what the rendering raises.
  platform::TBitmap32 PageImage(album::TPage& page) const;
  // A white square of the given side.
  static platform::TBitmap32 Blank(int side);
  // The cover's right half is the front cover "COVER_0.jpg", its left half the back cover.
  void WriteCover(const platform::TBitmap32& image) const;
  // Inner page i gives the halves 2i - 2 (left) and 2i - 1 (right).
  void WriteBody(int pageIndex, const platform::TBitmap32& image) const;

 private:
  void WriteHalves(const platform::TBitmap32& image, const std::string& left,
                   const std::string& right) const;

  album::TDocument& FDocument;
  std::filesystem::path FFolder;
  bool FUseThumbnails;
};

}  // namespace editor
