// TdtpPage: output onto canvases, previews, thumbnails and pictures.
#include <algorithm>

#include "engine/document/bitmap32_page_canvas.h"
#include "engine/document/dtp_page.h"
#include "engine/document/page_output.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/canvas32.h"
#include "engine/pixels/round_int.h"
#include "platform/resamplers.h"

namespace engine {

using platform::TBitmap32;
using platform::TColor32;
using platform::TRect;

namespace {

// Keeps the document in printing mode for a scope, also when rendering raises.
class TPrintingScope {
 public:
  // BeginPrinting comes after the reference is stored and EndPrinting runs in the destructor, so
  // the two calls stay paired on early returns too. PaintPreview relies on this where it leaves
  // for an empty size.
  explicit TPrintingScope(IPageDocument& document) : FDocument(document) {
    FDocument.BeginPrinting();
  }
  ~TPrintingScope() { FDocument.EndPrinting(); }
  TPrintingScope(const TPrintingScope&) = delete;
  TPrintingScope& operator=(const TPrintingScope&) = delete;

 private:
  IPageDocument& FDocument;
};

// Sets the document's device for a scope and puts the previous one back.
class TDeviceScope {
 public:
  // The initializer reads the current device before the body overwrites it; moving that read below
  // SetDevice would make the destructor restore the wrong one.
  TDeviceScope(IPageDocument& document, TDeviceType device)
      : FDocument(document), FSaved(document.Device()) {
    FDocument.SetDevice(device);
  }
  ~TDeviceScope() { FDocument.SetDevice(FSaved); }
  TDeviceScope(const TDeviceScope&) = delete;
  TDeviceScope& operator=(const TDeviceScope&) = delete;

 private:
  IPageDocument& FDocument;
  TDeviceType FSaved;
};

// The picture is handed out as 24 bits per pixel.
void MakeOpaque(TBitmap32& bitmap) {
  TColor32* bits = bitmap.Bits();
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  for (size_t i = 0; i < count; ++i) bits[i] |= 0xFF000000u;
}

// Integer halving puts an odd spare pixel on the right or bottom: a width of 50 in 101 leaves 25
// on the left and 26 on the right. A size larger than r overhangs it on both sides.
TRect CentredRect(const TRect& r, int width, int height) {
  const int left = r.Left + (r.Width() - width) / 2;
  const int top = r.Top + (r.Height() - height) / 2;
  return {left, top, left + width, top + height};
}

}  // namespace

// Output is not an edit: the page is turned upright for it and back, without an undo step or a
// change of the document.
class TdtpPage::TUprightScope {
 public:
  // FAngle takes the angle before the body stores 0. The page must outlive the scope, which writes
  // the angle back through its reference.
  explicit TUprightScope(TdtpPage& page) : FPage(page), FAngle(page.DocAngle()) {
    FPage.StoreDocAngle(0);
  }
  ~TUprightScope() { FPage.StoreDocAngle(FAngle); }
  TUprightScope(const TUprightScope&) = delete;
  TUprightScope& operator=(const TUprightScope&) = delete;

 private:
  TdtpPage& FPage;
  float FAngle;
};

// The info borrows the resampler as a plain pointer, so the caller has to keep that object alive
// until painting ends. A scale of 0 passes through here unchanged, and TPageOutput::Run replaces
// it with the fitted scale.
TdtpPaintInfo TdtpPage::OutputInfo(float scale, const platform::TCustomResampler* resampler,
                                   bool exact) {
  TdtpPaintInfo info;
  info.Mode = dtPrinter;
  // The page colour goes in with alpha 0, unlike the opaque form used for SkipColor in
  // PaintToCanvas.
  info.BackgroundColor = platform::SetAlpha(platform::ColorToColor32(GetPageColor()), 0);
  info.Scale = scale;
  info.Resampler = resampler;
  info.FreeBufferAfter = false;
  info.ExactScale = exact;
  return info;
}

// Sets up the scopes and options, then lets TPageOutput do the fitting and banding. Without a
// document nothing is painted and the canvas stays as it was.
void TdtpPage::PaintToCanvas(IPageCanvas& canvas, const TRect& rect, float resolution,
                             int orientation, bool mirror, bool flip, bool exact) {
  EnsureLoaded();
  IPageDocument* document = PageDocument();
  if (!document) return;
  {
    // The locals are released in reverse order: first the output, then the resampler it borrows,
    // then the page's angle, and printing mode last. The block ends before FreeBuffers, so that
    // call sees the page back in its normal state.
    TPrintingScope printing(*document);
    const TUprightScope upright(*this);
    const std::unique_ptr<platform::TCustomResampler> resampler =
        document->CreateQualityResampler();
    TPageOutput::TOptions options;
    options.Orientation = orientation;
    options.Mirror = mirror;
    options.Flip = flip;
    // Matching bands are dropped on the assumption that the page colour needs no output. The alpha
    // bits are forced on because the comparison is with painted, opaque pixels; left at 0, the
    // option sends every band.
    if (document->OptimizedPrinting())
      options.SkipColor = platform::ColorToColor32(GetPageColor()) | 0xFF000000u;
    TPageOutput output(*this, canvas, OutputInfo(resolution, resampler.get(), exact), options);
    // Turns one page's share into progress over the whole job, with positions counted from 1. Half
    // of page 3 of 4 gives (0.5 + 3 - 1) / 4 = 0.625. The check on total prevents a division by
    // zero.
    output.OnBand = [document](double upper) {
      const int total = document->ProgressTotal();
      if (total <= 0) return;
      const int position = document->ProgressPosition();
      document->DoProgress(ptPrint, position, total, (upper + position - 1) / total);
    };
    output.Run(rect);
  }
  if (document->Performance() == dpMemoryOverSpeed) FreeBuffers();
}

void TdtpPage::PrintToCanvas(IPageCanvas& canvas, const TRect& rect, int orientation, bool mirror,
                             bool flip) {
  // The resolution is fixed, whatever the size of rect: a page 210 mm wide is rendered 1240 pixels
  // wide and the bands are stretched from there.
  PaintToCanvas(canvas, rect, kPreviewDpm, orientation, mirror, flip, false);
}

// Paints the page into one bitmap without bands, reduces or enlarges that to the destination size
// and hands it over in a single call.
void TdtpPage::PaintPreview(IPageCanvas& canvas, const TRect& rect, float resolution, bool fit) {
  EnsureLoaded();
  IPageDocument* document = PageDocument();
  if (!document) return;
  TPrintingScope printing(*document);
  const float scale = std::min(resolution, document->RenderDpm());
  const int w = RoundInt(static_cast<double>(scale) * DocWidth());
  const int h = RoundInt(static_cast<double>(scale) * DocHeight());
  if (w <= 0 || h <= 0) return;
  // Without fit only the top-left corner of rect counts; the picture keeps its w by h size and may
  // reach past the right and bottom edges.
  TRect dest{rect.Left, rect.Top, rect.Left + w, rect.Top + h};
  if (fit) {
    // The smaller ratio keeps the whole page inside rect. A 420 by 594 rendering in a 100 by 100
    // rect gets f = 0.168 and becomes 71 by 100. The factor may exceed 1, which enlarges.
    const double f =
        std::min(static_cast<double>(rect.Height()) / h, static_cast<double>(rect.Width()) / w);
    dest = CentredRect(rect, RoundInt(f * w), RoundInt(f * h));
  }
  if (dest.Width() <= 0 || dest.Height() <= 0) return;
  const std::unique_ptr<platform::TCustomResampler> resampler = document->CreateQualityResampler();
  // Shapes ask the document whether they render for the screen; the view's device comes back.
  const TDeviceScope device(*document, dtPrinter);
  TBitmap32 render(w, h);
  PaintTo(render, {0, 0, DocWidth(), DocHeight()}, true, OutputInfo(scale, resampler.get(), false));
  TBitmap32 scaled(dest.Width(), dest.Height());
  const platform::TLinearResampler linear;
  // Scaling happens here, so the band already has the size of dest when the canvas receives it.
  StretchBitmap32(scaled, scaled.BoundsRect(), render, render.BoundsRect(), linear,
                  platform::dmOpaque, {});
  canvas.StretchBand(scaled, dest);
}

// The returned pointer stays valid only until the thumbnail is rebuilt or replaced.
TBitmap32* TdtpPage::GetThumbnail() {
  if (!FThumbnailStale && FThumbnail) return FThumbnail.get();
  // The old picture goes first, so each early return below leaves the thumbnail absent and the
  // next call tries again.
  FThumbnail.reset();
  IPageDocument* document = PageDocument();
  if (!document) return nullptr;
  EnsureLoaded();
  const int width = document->ThumbnailWidth();
  const int height = document->ThumbnailHeight();
  if (width <= 0 || height <= 0 || DocWidth() <= 0 || DocHeight() <= 0) return nullptr;
  auto thumbnail = std::make_unique<TBitmap32>(width, height);
  // The document's colour remains visible wherever the page's proportions leave the thumbnail
  // uncovered.
  thumbnail->Clear(platform::ColorToColor32(document->Color()) | 0xFF000000u);
  TBitmap32PageCanvas canvas(*thumbnail);
  // Pixels per millimetre at which the page fits. For a 210 by 297 page in 100 by 100, s is 0.337,
  // so the preview is painted at 0.673, about 141 by 200 pixels, and then halved.
  const double s =
      std::min(static_cast<double>(width) / DocWidth(), static_cast<double>(height) / DocHeight());
  // Twice the thumbnail's own scale is detail enough for the reduction; the preview resolution
  // would paint a spread in millions of pixels for a picture of a few thousand.
  PaintPreview(canvas, {1, 1, width - 1, height - 1},
               std::min(kPreviewDpm, static_cast<float>(kThumbnailOversampling * s)), true);
  TCanvas32 outline(*thumbnail);
  // With a filled brush the rectangle would cover the page just painted.
  outline.Brush.Style = bsClear;
  outline.Rectangle(
      CentredRect(thumbnail->BoundsRect(), RoundInt(s * DocWidth()), RoundInt(s * DocHeight())));
  MakeOpaque(*thumbnail);
  // Stored only once complete; if painting raises, no half-finished thumbnail is kept.
  FThumbnail = std::move(thumbnail);
  FThumbnailStale = false;
  return FThumbnail.get();
}

std::unique_ptr<TBitmap32> CreateShapeBitmap(TdtpPage& page, int width, bool exact) {
  try {
    // Written as a negation so that a NaN width is refused as well, before it is used as a
    // divisor.
    if (width <= 0 || !(page.DocWidth() > 0)) return nullptr;
    // A page of 210 by 297 at 600 pixels wide becomes 849 pixels high.
    const int height = RoundInt(static_cast<double>(page.DocHeight()) / page.DocWidth() * width);
    auto bitmap = std::make_unique<TBitmap32>(width, height);
    bitmap->Clear(platform::clWhite32);
    TBitmap32PageCanvas canvas(*bitmap);
    // Resolution 0 renders at the density of the bitmap itself. If the page has no document this
    // call paints nothing, and the result is a plain white picture, not nullptr.
    page.PaintToCanvas(canvas, bitmap->BoundsRect(), 0, 0, false, false, exact);
    MakeOpaque(*bitmap);
    return bitmap;
  } catch (...) {
    // Covers the EPageOutputError of an oversized rendering as well as failed allocations.
    return nullptr;
  }
}

}  // namespace engine
