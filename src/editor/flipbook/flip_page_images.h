#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editor/flipbook/flip_book_export.h"
#include "platform/bitmap32.h"

namespace album {
class TDocument;
class TPage;
}  // namespace album

namespace editor {

// The pictures of one book folder: album pages rendered at 60 dots per inch or taken from their
// thumbnails, cut into the halves the viewer turns and handed on as JPEG files of quality 90. The
// pixel buffers are kept from page to page: a book's pages mostly share one size.
class TFlipPageImages {
 public:
  // Puts a file of the book in place under its name.
  using TWriter = std::function<void(const std::string& name, std::string_view bytes)>;

  static constexpr float kRenderDpi = 60;
  static constexpr int kJpegQuality = 90;
  // An inner page the book does not show yet.
  static constexpr int kPlaceholderSide = 10;
  // A page whose rendering failed.
  static constexpr int kBlankSide = 100;

  TFlipPageImages(album::TDocument& document, TWriter write, bool useThumbnails);

  // The page's picture; its modified flag stays as it was. Raises what the rendering raises.
  const platform::TBitmap32& PageImage(album::TPage& page);
  // PageImage, or after a failure, told to onError when given, a blank page.
  const platform::TBitmap32& PageImageOrBlank(album::TPage& page, const TFlipErrorEvent& onError);
  // A white square of the given side.
  const platform::TBitmap32& Blank(int side);
  // The cover's right half is the front cover "COVER_0.jpg", its left half the back cover
  // "COVER_1.jpg". A single cover is the front cover whole, its back a white page of its size.
  void WriteCover(const platform::TBitmap32& image, bool single);
  // Inner page i gives the halves 2i - 2 (left) and 2i - 1 (right).
  void WriteBody(int pageIndex, const platform::TBitmap32& image);

 private:
  void WriteHalves(const platform::TBitmap32& image, const std::string& left,
                   const std::string& right);
  void WriteColumns(const platform::TBitmap32& image, int left, int width, const std::string& name);
  void WriteJpeg(const platform::TBitmap32& image, const std::string& name);

  album::TDocument& FDocument;
  TWriter FWrite;
  bool FUseThumbnails;
  platform::TBitmap32 FImage;
  platform::TBitmap32 FHalf;
};

}  // namespace editor
