#include "editor/flipbook/flip_page_images.h"

#include "album/document/document.h"
#include "editor/flipbook/flip_book_config.h"
#include "editor/flipbook/flip_book_error.h"
#include "foundation/images/image_files.h"

namespace editor {

namespace {

// Rendering and thumbnails mark a page changed; the preview is no edit.
class TKeepModified {
 public:
  explicit TKeepModified(album::TPage& page) : FPage(page), FModified(page.Modified()) {}
  ~TKeepModified() {
    if (FPage.Modified() != FModified) FPage.SetModified(FModified);
  }
  TKeepModified(const TKeepModified&) = delete;
  TKeepModified& operator=(const TKeepModified&) = delete;

 private:
  album::TPage& FPage;
  bool FModified;
};

// Columns [left, left + width) of the image.
platform::TBitmap32 Columns(const platform::TBitmap32& image, int left, int width) {
  platform::TBitmap32 half(width, image.Height());
  half.Draw(0, 0, {left, 0, left + width, image.Height()}, image);
  return half;
}

}  // namespace

TFlipPageImages::TFlipPageImages(album::TDocument& document, std::filesystem::path folder,
                                 bool useThumbnails)
    : FDocument(document), FFolder(std::move(folder)), FUseThumbnails(useThumbnails) {}

platform::TBitmap32 TFlipPageImages::PageImage(album::TPage& page) const {
  TKeepModified keep(page);
  if (!FUseThumbnails) {
    platform::TBitmap32 image;
    FDocument.RenderPageShape(page, image, false, kRenderDpi);
    return image;
  }
  const platform::TBitmap32* thumbnail = page.GetThumbnail();
  if (thumbnail == nullptr)
    throw EFlipBookError("page " + std::to_string(page.GetPageIndex()) + " has no thumbnail");
  return *thumbnail;
}

platform::TBitmap32 TFlipPageImages::Blank(int side) {
  platform::TBitmap32 blank(side, side);
  blank.Clear(platform::clWhite32);
  return blank;
}

void TFlipPageImages::WriteCover(const platform::TBitmap32& image) const {
  WriteHalves(image, "COVER_1.jpg", "COVER_0.jpg");
}

void TFlipPageImages::WriteBody(int pageIndex, const platform::TBitmap32& image) const {
  WriteHalves(image, TFlipBookConfig::BodyFile(2 * pageIndex - 2),
              TFlipBookConfig::BodyFile(2 * pageIndex - 1));
}

void TFlipPageImages::WriteHalves(const platform::TBitmap32& image, const std::string& left,
                                  const std::string& right) const {
  const int half = image.Width() / 2;
  if (half == 0 || image.Height() == 0)
    throw EFlipBookError("a page image of " + std::to_string(image.Width()) + " x " +
                         std::to_string(image.Height()) + " pixels has no halves");
  foundation::SaveBitmap32ToFile(Columns(image, 0, half), FFolder / left, ".JPG");
  foundation::SaveBitmap32ToFile(Columns(image, half, half), FFolder / right, ".JPG");
}

}  // namespace editor
