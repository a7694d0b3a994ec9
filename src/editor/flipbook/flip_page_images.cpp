/*
 * Turns album pages into the JPEG files of a flip book. A caller first asks for a picture,
 * rendered, thumbnail or blank, and then passes it to WriteCover or WriteBody, which cut it and
 * send the encoded bytes to the writer given at construction. FImage holds a rendered or blank
 * picture and FHalf the piece being encoded, so a returned picture must be written before the next
 * one is requested.
 */
#include "editor/flipbook/flip_page_images.h"

#include "album/document/document.h"
#include "editor/flipbook/flip_book_config.h"
#include "editor/flipbook/flip_book_error.h"
#include "foundation/images/image_files.h"
#include "platform/memory_stream.h"

namespace editor {

namespace {

// Rendering and thumbnails mark a page changed; the preview is no edit.
class TKeepModified {
 public:
  explicit TKeepModified(album::TPage& page) : FPage(page), FModified(page.Modified()) {}
  // Restoring in the destructor also covers the paths where rendering or a missing thumbnail
  // raises.
  ~TKeepModified() {
    if (FPage.Modified() != FModified) FPage.SetModified(FModified);
  }
  TKeepModified(const TKeepModified&) = delete;
  TKeepModified& operator=(const TKeepModified&) = delete;

 private:
  album::TPage& FPage;
  bool FModified;
};

}  // namespace

TFlipPageImages::TFlipPageImages(album::TDocument& document, TWriter write, bool useThumbnails)
    : FDocument(document), FWrite(std::move(write)), FUseThumbnails(useThumbnails) {}

// The result refers to FImage or to the bitmap GetThumbnail returned; no copy is made.
const platform::TBitmap32& TFlipPageImages::PageImage(album::TPage& page) {
  TKeepModified keep(page);
  if (!FUseThumbnails) {
    FDocument.RenderPageShape(page, FImage, false, kRenderDpi);
    return FImage;
  }
  const platform::TBitmap32* thumbnail = page.GetThumbnail();
  if (thumbnail == nullptr)
    throw EFlipBookError("page " + std::to_string(page.GetPageIndex()) + " has no thumbnail");
  return *thumbnail;
}

const platform::TBitmap32& TFlipPageImages::PageImageOrBlank(album::TPage& page,
                                                             const TFlipErrorEvent& onError) {
  try {
    return PageImage(page);
  } catch (const std::exception& error) {
    if (onError) onError(error.what());
    return Blank(kBlankSide);
  }
}

const platform::TBitmap32& TFlipPageImages::Blank(int side) {
  FImage.SetSizeForOverwrite(side, side);
  FImage.Clear(platform::clWhite32);
  return FImage;
}

void TFlipPageImages::WriteCover(const platform::TBitmap32& image, bool single) {
  if (!single) return WriteHalves(image, "COVER_1.jpg", "COVER_0.jpg");
  WriteJpeg(image, "COVER_0.jpg");
  // image may be FImage itself, so the white back is made in FHalf.
  FHalf.SetSizeForOverwrite(image.Width(), image.Height());
  FHalf.Clear(platform::clWhite32);
  WriteJpeg(FHalf, "COVER_1.jpg");
}

// Page 3 gives BODY_4.jpg and BODY_5.jpg, matching TFlipBookConfig::PageFilesOf; pageIndex starts
// at 1.
void TFlipPageImages::WriteBody(int pageIndex, const platform::TBitmap32& image) {
  WriteHalves(image, TFlipBookConfig::BodyFile(2 * pageIndex - 2),
              TFlipBookConfig::BodyFile(2 * pageIndex - 1));
}

void TFlipPageImages::WriteHalves(const platform::TBitmap32& image, const std::string& left,
                                  const std::string& right) {
  // Both halves get equal width, so an odd last column is dropped: 601 pixels give columns 0 to
  // 299 and 300 to 599. A width of 1 gives half 0 and raises.
  const int half = image.Width() / 2;
  if (half == 0 || image.Height() == 0)
    throw EFlipBookError("a page image of " + std::to_string(image.Width()) + " x " +
                         std::to_string(image.Height()) + " pixels has no halves");
  WriteColumns(image, 0, half, left);
  WriteColumns(image, half, half, right);
}

// Columns [left, left + width) of the image.
void TFlipPageImages::WriteColumns(const platform::TBitmap32& image, int left, int width,
                                   const std::string& name) {
  FHalf.SetSizeForOverwrite(width, image.Height());
  FHalf.Draw(0, 0, {left, 0, left + width, image.Height()}, image);
  WriteJpeg(FHalf, name);
}

void TFlipPageImages::WriteJpeg(const platform::TBitmap32& image, const std::string& name) {
  platform::TMemoryStream jpeg;
  foundation::SaveBitmap32ToStream(kJpegQuality, image, jpeg, ".JPG");
  // The view points into the local stream, so the writer must finish with the bytes before it
  // returns.
  FWrite(name, {reinterpret_cast<const char*>(jpeg.Memory()), jpeg.Bytes().size()});
}

}  // namespace editor
