#include "platform/bitmap32.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/blend.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace platform {

TBitmap32::TBitmap32() { ResetClipRect(); }

TBitmap32::TBitmap32(int width, int height) : TBitmap32() { SetSize(width, height); }

TBitmap32::TBitmap32(const TBitmap32& other) : TBitmap32() { Assign(other); }

TBitmap32& TBitmap32::operator=(const TBitmap32& other) {
  if (this != &other) Assign(other);
  return *this;
}

TBitmap32::TBitmap32(TBitmap32&& other) noexcept { *this = std::move(other); }

TBitmap32& TBitmap32::operator=(TBitmap32&& other) noexcept {
  if (this == &other) return *this;
  FBits = std::move(other.FBits);
  FResampler = std::move(other.FResampler);
  FWidth = std::exchange(other.FWidth, 0);
  FHeight = std::exchange(other.FHeight, 0);
  FClipRect = std::exchange(other.FClipRect, TRect{});
  FOuterColor = other.FOuterColor;
  FMasterAlpha = other.FMasterAlpha;
  FDrawMode = other.FDrawMode;
  FCombineMode = other.FCombineMode;
  OnPixelCombine = std::move(other.OnPixelCombine);
  FStipple = std::move(other.FStipple);
  FStippleStep = other.FStippleStep;
  FStippleCounter = other.FStippleCounter;
  FPenPos = other.FPenPos;
  other.FBits.clear();
  return *this;
}
TBitmap32::~TBitmap32() = default;

void TBitmap32::Assign(const TBitmap32& source) {
  if (this == &source) return;
  std::vector<TColor32> bits = source.FBits;
  auto resampler = source.FResampler ? source.FResampler->Clone() : nullptr;
  FBits = std::move(bits);
  FResampler = std::move(resampler);
  FWidth = source.FWidth;
  FHeight = source.FHeight;
  FClipRect = BoundsRect();
  FOuterColor = source.FOuterColor;
  FMasterAlpha = source.FMasterAlpha;
  FDrawMode = source.FDrawMode;
  FCombineMode = source.FCombineMode;
  OnPixelCombine = source.OnPixelCombine;
  FStipple = source.FStipple;
  FStippleStep = source.FStippleStep;
  FStippleCounter = source.FStippleCounter;
}

void TBitmap32::SetSize(int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  if (width < 0 || height < 0) throw ESetsize("Invalid bitmap size " + size);
  if (int64_t{width} * height > kMaxPixels)
    throw ESetsize("Bitmap size " + size + " exceeds the limit");
  if (width == FWidth && height == FHeight) return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  try {
    std::vector<TColor32> bits(count, 0);
    FBits.swap(bits);
  } catch (const std::bad_alloc&) {
    throw ESetsize("Out of memory for a bitmap of " + size);
  }
  FWidth = width;
  FHeight = height;
  ResetClipRect();
}

void TBitmap32::Delete() {
  std::vector<TColor32>().swap(FBits);
  FWidth = FHeight = 0;
  ResetClipRect();
}

TColor32 TBitmap32::PixelS(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return FOuterColor;
  return Pixel(x, y);
}

void TBitmap32::SetPixelS(int x, int y, TColor32 c) {
  if (FClipRect.Contains(x, y)) SetPixel(x, y, c);
}

void TBitmap32::SetPixelTS(int x, int y, TColor32 c) {
  if (!FClipRect.Contains(x, y)) return;
  TColor32& p = *PixelPtr(x, y);
  p = CombinePixel(FCombineMode, c, p, FMasterAlpha);
}

void TBitmap32::Clear(TColor32 color) { std::fill(FBits.begin(), FBits.end(), color); }

void TBitmap32::FillRectS(const TRect& r, TColor32 c) {
  const TRect area = IntersectRect(r, BoundsRect());
  for (int y = area.Top; y < area.Bottom; ++y) std::fill_n(PixelPtr(area.Left, y), area.Width(), c);
}

void TBitmap32::FillRectTS(const TRect& r, TColor32 c) {
  const TRect area = IntersectRect(r, FClipRect);
  for (int y = area.Top; y < area.Bottom; ++y) {
    TColor32* p = PixelPtr(area.Left, y);
    for (int x = 0; x < area.Width(); ++x) p[x] = CombinePixel(FCombineMode, c, p[x], FMasterAlpha);
  }
}

void TBitmap32::SetClipRect(const TRect& r) { FClipRect = IntersectRect(r, BoundsRect()); }

void TBitmap32::Draw(int dstX, int dstY, const TBitmap32& src) {
  Draw(dstX, dstY, src.BoundsRect(), src);
}

void TBitmap32::Draw(int dstX, int dstY, const TRect& srcRect, const TBitmap32& src) {
  BlockTransfer(*this, dstX, dstY, FClipRect, src, srcRect, src.DrawMode());
}

void TBitmap32::Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& src) {
  StretchTransfer(*this, dstRect, FClipRect, src, srcRect, src.Resampler(), src.DrawMode());
}

const TCustomResampler& TBitmap32::Resampler() const {
  static const TNearestResampler kNearestResampler;
  static const TCustomResampler& kNearest = kNearestResampler;
  return FResampler ? *FResampler : kNearest;
}

void TBitmap32::SetResampler(std::unique_ptr<TCustomResampler> r) { FResampler = std::move(r); }

}  // namespace platform
