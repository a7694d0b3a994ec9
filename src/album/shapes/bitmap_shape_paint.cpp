// TBitmapShape: the paint step that turns the frame's picture into its rendering.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <typeinfo>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/effects/effects_manager.h"
#include "album/effects/virtual_image.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/document/dtp_document.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/convolution.h"
#include "engine/resources/resource_access.h"
#include "platform/delphi_math.h"
#include "platform/stretch_transfer.h"

namespace album {
namespace {

int Rounded(double value) { return static_cast<int>(platform::DelphiRound(value)); }

// Each pixel becomes twice itself minus the mean of its eight neighbours.
void Sharpen(const platform::TBitmap32& source, platform::TBitmap32& dest, int top, int left) {
  try {
    engine::Convolve3x3Offset(engine::kSharpenKernel, engine::kSharpenDivisor, source, dest, left,
                              top);
  } catch (const std::exception&) {
  }
}

void ApplyStep(platform::TBitmap32& bitmap, const std::string& step) {
  if (step == "0") engine::RotateBitmap32Left(bitmap);
  if (step == "1") engine::RotateBitmap32Right(bitmap);
  if (step == "2") engine::FlipBitmap32Vertical(bitmap);
  if (step == "3") engine::FlipBitmap32Horizontal(bitmap);
}

std::unique_ptr<platform::TCustomResampler> ResamplerLike(
    const platform::TCustomResampler* resampler) {
  if (!resampler) return std::make_unique<platform::TNearestResampler>();
  return engine::TdtpDocument::DuplicateFilter(*resampler);
}

platform::TRect Intersection(const platform::TRect& a, const platform::TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

}  // namespace

bool TBitmapShape::SkipsOutput(const engine::TdtpPaintInfo& info) const {
  if (info.Mode != engine::dtTransparent) return false;
  if (FEmpty || typeid(*this) == typeid(TBarcodeShape)) return true;
  auto* virtualImage =
      dynamic_cast<TVirtualImage*>(TEffectsManager::FindEffect<TVirtualImage>(this));
  return virtualImage && virtualImage->DisabledPrint();
}

const platform::TBitmap32* TBitmapShape::EnsurePhoto() {
  if (FFileName.empty() || FEmpty || !AlbumDocument()) return FPhoto.Decoded();
  engine::TResourceAccess access(FPhoto);
  try {
    return FPhoto.Bitmap();
  } catch (const std::exception& e) {
    if (FShowsFallback) return nullptr;
    // This run shows the placeholder; the file, its registration and the frame's content stay,
    // so that a passing failure loses nothing at the next save.
    if (OnPictureError) OnPictureError(this, e.what());
    if (const TDocument* document = AlbumDocument(); document->OnImageReadFailure)
      document->OnImageReadFailure(FFileName);
    FShowsFallback = true;
    FView.reset();
    try {
      return FPhoto.Bitmap();
    } catch (const std::exception&) {
      return nullptr;
    }
  }
}

std::unique_ptr<platform::TBitmap32> TBitmapShape::DecodeShown() {
  return FShowsFallback ? DecodePhoto(PlaceholderPath()) : DecodePhotoWithRetry();
}

bool TBitmapShape::PaintsFromView(engine::TDeviceType mode) const {
  return mode == engine::dtScreen && FPreEffects.empty() && !FShowsFallback && !FEmpty &&
         !FFileName.empty() && AlbumDocument();
}

bool TBitmapShape::ViewSmallerThan(const platform::TPoint& size) const {
  return !FView || FView->Picture.Width() < size.X || FView->Picture.Height() < size.Y;
}

// Only a decode from a file of the working folder: the project store is read on the paint's
// thread.
std::optional<TBitmapShape::TViewDecode> TBitmapShape::PendingViewDecode(float dpm) {
  if (FPainting || !PaintsFromView(engine::dtScreen) || FPhoto.Decoded()) return std::nullopt;
  const platform::TPoint size = ViewSize(dpm);
  if (size.X == 0 || !ViewSmallerThan(size) || AlbumDocument()->IsStorePlaceholder(FFileName))
    return std::nullopt;
  return TViewDecode{FFileName, size};
}

void TBitmapShape::TakeViewPicture(platform::TBitmap32 picture,
                                   const foundation::TPictureSize& stored) {
  ++FDecodeCount;
  auto view = std::make_unique<TViewPicture>();
  view->Picture = std::move(picture);
  view->Source = {stored.Width, stored.Height};
  FView = std::move(view);
}

// The screen rarely needs the whole photo: a copy at the scale the paint draws it keeps a page
// of 12-24 MP photos to a few megabytes each. Output, pre-effects and views that need every
// pixel draw from the whole picture, under its access; the screen's copy needs none, so that
// painting it holds no other thread's resources up.
const platform::TBitmap32* TBitmapShape::PictureFor(
    const engine::TdtpPaintInfo& info, std::optional<engine::TResourceAccess>& access) {
  const auto whole = [&] {
    access.emplace(FPhoto);
    return EnsurePhoto();
  };
  if (!PaintsFromView(info.Mode)) return whole();
  const platform::TPoint size = ViewSize(info.Scale);
  if (size.X == 0) {
    FView.reset();
    return whole();
  }
  if (ViewSmallerThan(size)) {
    try {
      MakeView(size);
    } catch (const std::exception&) {
      // The whole picture's decode tells the album and shows the placeholder.
      FView.reset();
      return whole();
    }
  }
  return &FView->Picture;
}

platform::TPoint TBitmapShape::ViewSize(float dpm) {
  const platform::TPoint source = KnownPictureSize();
  if (source.X <= 0 || source.Y <= 0) return {};
  const int turns = static_cast<int>(std::ranges::count_if(
      FRotateHistoric, [](const std::string& s) { return s == "0" || s == "1"; }));
  const bool swapped = turns % 2 == 1;
  const int w = swapped ? source.Y : source.X, h = swapped ? source.X : source.Y;
  const platform::TPoint scaled = ScaledSize(w, h, dpm);
  const double k = std::max(double(scaled.X) / w, double(scaled.Y) / h);
  if (k >= 1 || k <= 0) return {};
  return {std::max(1, static_cast<int>(std::ceil(source.X * k))),
          std::max(1, static_cast<int>(std::ceil(source.Y * k)))};
}

// From the whole picture when the cache still holds it, else a reduced decode of the file.
void TBitmapShape::MakeView(const platform::TPoint& size) {
  auto view = std::make_unique<TViewPicture>();
  {
    engine::TResourceAccess access(FPhoto);
    if (const platform::TBitmap32* whole = FPhoto.Decoded()) {
      view->Picture.SetSize(size.X, size.Y);
      engine::BoxDownsample32(view->Picture, view->Picture.BoundsRect(), *whole,
                              whole->BoundsRect());
      view->Source = {whole->Width(), whole->Height()};
      FView = std::move(view);
      return;
    }
  }
  foundation::TPictureSize stored;
  TakeViewPicture(
      std::move(*AlbumDocument()->LoadPictureReduced(FFileName, size.X, size.Y, stored)), stored);
}

// A photo on a drive that went away can be read once the user brought it back.
std::unique_ptr<platform::TBitmap32> TBitmapShape::DecodePhotoWithRetry() {
  for (;;) {
    try {
      return DecodePhoto(FFileName);
    } catch (const std::exception&) {
      if (!RetryWanted()) throw;
    }
  }
}

bool TBitmapShape::RetryWanted() {
  const TDocument& document = *AlbumDocument();
  if (!document.OnImageReadRetry) return false;
  bool giveUp = true;
  // Paints while the question is open leave this frame alone.
  TSwitchScope painting([this](bool v) { FPainting = v; }, FPainting, true);
  document.OnImageReadRetry(giveUp);
  return !giveUp;
}

void TBitmapShape::PaintDIB(platform::TBitmap32& target, const engine::TdtpPaintInfo& info) {
  if (FPainting || SkipsOutput(info)) return;
  std::optional<engine::TResourceAccess> access;
  const platform::TBitmap32* picture = PictureFor(info, access);
  if (FAmpProp == -1 && FAlcProp == -1) {
    ComputeScale(picture, RenderDpm());
    UpdateResolutionAlert();
  }
  if (picture) {
    try {
      PaintPicture(*picture, target, info);
    } catch (const std::exception& e) {
      throw EAlbumError("BitmapShape.PaintDib exc:" + FFileName + e.what());
    }
    return;
  }
  if (!FFileName.empty() && !FEmpty) AskForMissingImage();
}

void TBitmapShape::AskForMissingImage() {
  if (!OnMissingImage) {
    std::error_code error;
    throw EAlbumError("paintdib:bmorig=nil:" + FFileName + "," +
                      (std::filesystem::exists(FFileName, error) ? "-1" : "0"));
  }
  bool placeholder = false;
  FPainting = true;
  try {
    OnMissingImage(this, FFileName, placeholder);
  } catch (...) {
    FPainting = false;
    throw;
  }
  FPainting = false;
  if (!placeholder) return;
  FFileName = PlaceholderPath();
  ReleaseBitmap();
  FEmpty = true;
}

// The pre-effects work on a copy: the decoded picture is shared by every paint.
void TBitmapShape::PaintPicture(const platform::TBitmap32& picture, platform::TBitmap32& target,
                                const engine::TdtpPaintInfo& info) {
  if (FPreEffects.empty()) return PaintHistory(picture, target, nullptr, info);
  platform::TBitmap32 corrected;
  std::optional<TLevelsParams> levels;
  ApplyPreEffects(picture, corrected, levels);
  PaintHistory(corrected, target, levels ? &*levels : nullptr, info);
}

void TBitmapShape::PaintHistory(const platform::TBitmap32& picture, platform::TBitmap32& target,
                                const TLevelsParams* levels, const engine::TdtpPaintInfo& info) {
  if (FRotateHistoric.empty() || FEmpty)
    return PaintCropped(picture, target, levels, info.Scale, info.Resampler);
  platform::TBitmap32 turned(picture);
  for (const std::string& step : FRotateHistoric) ApplyStep(turned, step);
  PaintCropped(turned, target, levels, info.Scale, info.Resampler);
}

// Levels are applied after resampling, to the pixels that the target shows.
void TBitmapShape::PaintCropped(const platform::TBitmap32& picture, platform::TBitmap32& target,
                                const TLevelsParams* levels, float dpm,
                                const platform::TCustomResampler* resampler) {
  try {
    ComputeScale(&picture, dpm);
  } catch (const std::exception& e) {
    throw EAlbumError(std::string("reescalaamplalc:") + e.what());
  }
  try {
    const std::unique_ptr<platform::TCustomResampler> filter = ResamplerLike(resampler);
    const platform::TRect dest = GetPaintRect(dpm);
    const platform::TRect crop = FStretchContent ? picture.BoundsRect() : GetCropRect(picture, dpm);
    const bool sharpen = !SharpenDisabled() && !GetIsResource();
    if (!sharpen && !levels) {
      platform::StretchTransfer(target, dest, target.ClipRect(), picture, crop, *filter,
                                platform::dmBlend);
      return;
    }
    // Only the part inside the target is scaled, levelled and sharpened, so that a stored scale
    // of any size costs no more than the target.
    const platform::TRect visible = Intersection(dest, target.ClipRect());
    if (visible.Right <= visible.Left || visible.Bottom <= visible.Top) return;
    platform::TBitmap32 scaled(visible.Right - visible.Left, visible.Bottom - visible.Top);
    const platform::TRect shifted{dest.Left - visible.Left, dest.Top - visible.Top,
                                  dest.Right - visible.Left, dest.Bottom - visible.Top};
    platform::StretchTransfer(scaled, shifted, scaled.BoundsRect(), picture, crop, *filter,
                              platform::dmOpaque);
    if (levels) ApplyLevelsInPlace(scaled, *levels);
    if (!sharpen)
      platform::StretchTransfer(target, visible, target.ClipRect(), scaled, scaled.BoundsRect(),
                                *filter, platform::dmBlend);
    else if (!IsPlaceholder(FFileName))
      Sharpen(scaled, target, visible.Top, visible.Left);
  } catch (const std::exception& e) {
    throw EAlbumError(std::string("retalla:") + e.what());
  }
}

platform::TRect TBitmapShape::GetPaintRect(float dpm) const {
  const int left = GetDeviceLeft(), top = GetDeviceTop();
  if (FEmpty || !FStretchContent)
    return {left, top, left + Rounded(dpm * DocWidth()), top + Rounded(dpm * DocHeight())};
  const int x = left + Rounded((dpm * DocWidth() - FAmpProp) / 2);
  const int y = top + Rounded((dpm * DocHeight() - FAlcProp) / 2);
  return {x, y, x + FAmpProp, y + FAlcProp};
}

platform::TRect TBitmapShape::GetCropRect(const platform::TBitmap32& picture, float dpm) {
  if (FAmpProp == 0) FAmpProp = 1;
  if (FAlcProp == 0) FAlcProp = 1;
  const int pw = picture.Width(), ph = picture.Height();
  if (FStretchContent) return picture.BoundsRect();
  const float sx = static_cast<float>(pw) / FAmpProp, sy = static_cast<float>(ph) / FAlcProp;
  const int maxLeft = Rounded((FAmpProp - dpm * DocWidth()) * sx);
  const int visW = Rounded(dpm * DocWidth() * sx);
  const int maxTop = Rounded((FAlcProp - dpm * DocHeight()) * sy);
  const int visH = Rounded(dpm * DocHeight() * sy);
  const int left = std::max(Rounded(std::min<double>(pw * FInitX, maxLeft)), 0);
  const int top = std::max(Rounded(std::min<double>(ph * FInitY, maxTop)), 0);
  return {left, top, std::min(left + visW, pw), std::min(top + visH, ph)};
}

}  // namespace album
