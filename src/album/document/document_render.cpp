// TDocument: the page on the screen, and page images at a given resolution for the editor.
#include <cmath>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/shapes/view_picture_batch.h"
#include "platform/delphi_math.h"
#include "platform/resamplers.h"

namespace album {

namespace {

// There are 25.4 mm to the inch: 210 mm at 300 dpi is 2480.3, so 2480 pixels. The 64-bit result
// lets the caller multiply two sides before checking the limit.
int64_t ToPixels(float millimetres, float dpi) {
  return platform::DelphiRound(static_cast<double>(millimetres) * dpi / 25.4);
}

void PaintPage(TPage& page, platform::TBitmap32& bitmap, const platform::TFloatRect& view,
               float dpi) {
  // The paint info holds a pointer to this local resampler, so the info must not be used beyond
  // this call.
  const platform::TNearestResampler resampler;
  engine::TdtpPaintInfo info;
  info.Mode = engine::dtPrinter;
  info.BackgroundColor = platform::clWhite32;
  // Pixels per millimetre: 300 dpi gives about 11.81.
  info.Scale = dpi / 25.4f;
  info.Resampler = &resampler;
  try {
    page.PaintTo(bitmap, view, true, info);
  } catch (const std::exception& error) {
    throw EAlbumError(std::string("THackShape(Page).RenderShape:") + error.what());
  }
}

}  // namespace

void TDocument::PaintView(platform::TBitmap32& target, const platform::TRect& clip) {
  // Pictures are decoded on the shared worker pool before the engine paints, at the scale the
  // painting will use. Without a current page or with an empty clip there is nothing to prepare.
  if (TPage* page = GetCurrentPage(); page && !clip.IsEmpty())
    TViewPictureBatch::DecodeAhead(*page, RenderAtScreenRes() ? Scale() : RenderDpm(),
                                   foundation::TWorkerPool::Shared());
  engine::TdtpDocument::PaintView(target, clip);
}

void TDocument::RenderPageShape(TPage& page, platform::TBitmap32& bitmap, bool insideMargins,
                                float dpi) {
  try {
    // Written as a negated range so that NaN is refused too: a comparison with NaN is false.
    if (!(dpi > 0 && dpi <= kMaxRenderDpi)) throw EAlbumError("dpi");
    platform::TFloatRect view{0, 0, page.DocWidth(), page.DocHeight()};
    int64_t width = ToPixels(view.Right, dpi), height = ToPixels(view.Bottom, dpi);
    if (insideMargins) {
      // Page and margins are rounded one by one. At one pixel per millimetre, a width of 10.4 with
      // margins of 0.6 each gives 10 - 1 - 1 = 8 pixels, though the 9.2 left over would round to
      // 9.
      width -= ToPixels(page.GetMarginLeft(), dpi) + ToPixels(page.GetMarginRight(), dpi);
      height -= ToPixels(page.GetMarginTop(), dpi) + ToPixels(page.GetMarginBottom(), dpi);
      view = {page.GetMarginLeft(), page.GetMarginTop(), view.Right - page.GetMarginRight(),
              view.Bottom - page.GetMarginBottom()};
    }
    // Margins wider than the page give a size of zero or less and end here. The product is taken
    // in 64 bits, and the casts to int below rely on this test.
    if (width <= 0 || height <= 0 || width * height > platform::TBitmap32::kMaxPixels)
      throw EAlbumError("size " + std::to_string(width) + "x" + std::to_string(height));
    bitmap.SetSize(static_cast<int>(width), static_cast<int>(height));
    bitmap.Clear(platform::clWhite32);
    PaintPage(page, bitmap, view, dpi);
  } catch (const std::exception& error) {
    // Puts the name of the step in front of the cause, ahead of the prefix PaintPage has added to
    // a painting error. The bitmap may already be resized and cleared by then, so its old content
    // is lost.
    throw EAlbumError(std::string("write:Render Shape:") + error.what());
  }
}

}  // namespace album
