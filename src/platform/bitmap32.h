#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/color32.h"
#include "platform/geometry.h"

namespace platform {

class TCustomResampler;

// Raised when a bitmap cannot be given a size: negative sides, more pixels than the cap, or no
// memory.
class ESetsize : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How a bitmap's pixels go onto another bitmap when it is drawn.
enum TDrawMode { dmOpaque, dmBlend, dmCustom, dmTransparent };

// How a translucent pixel is combined with the destination: cmBlend mixes the colours by the
// source alpha and suits opaque destinations; cmMerge composes "over" for translucent ones.
enum TCombineMode { cmBlend, cmMerge };

// dmCustom: called for each pixel with the source F, the destination B (to update) and the master
// alpha M.
using TPixelCombineEvent = std::function<void(TColor32 F, TColor32& B, uint32_t M)>;

// A 32-bit bitmap: rows from the top, each pixel a TColor32 (bytes B, G, R, A in memory), not
// premultiplied, with the drawing state that transfers onto other bitmaps use.
class TBitmap32 {
 public:
  // The most pixels a bitmap may hold (1 GiB of pixel data).
  static constexpr int64_t kMaxPixels = int64_t{1} << 28;

  TBitmap32();
  TBitmap32(int width, int height);
  TBitmap32(const TBitmap32& other);
  TBitmap32& operator=(const TBitmap32& other);
  TBitmap32(TBitmap32&& other) noexcept;
  TBitmap32& operator=(TBitmap32&& other) noexcept;
  virtual ~TBitmap32();

  // Copies size, pixels and drawing state (draw and combine mode, master alpha, outer colour,
  // resampler, stipple); the clip rectangle becomes the whole bitmap.
  virtual void Assign(const TBitmap32& source);

  // New pixels are 0. Raises ESetsize (and keeps the old contents) for a size it refuses. A new
  // size that needs no more than the memory held, and at least half of it, keeps that memory.
  void SetSize(int width, int height);
  // As SetSize, but new pixels are left as they come: for a decoder or a pass that writes every
  // pixel next, which then neither clears nor touches the pages twice.
  void SetSizeForOverwrite(int width, int height);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
  // Frees the pixels: 0 x 0.
  void Delete();
  // Exchanges size and pixels with other; each keeps its own drawing state, and the clip
  // rectangles become the whole bitmaps.
  void SwapPixels(TBitmap32& other);

  TColor32* Bits() { return FBits.get(); }
  const TColor32* Bits() const { return FBits.get(); }
  TColor32* ScanLine(int y) { return FBits.get() + static_cast<size_t>(y) * FWidth; }
  const TColor32* ScanLine(int y) const { return FBits.get() + static_cast<size_t>(y) * FWidth; }
  TColor32* PixelPtr(int x, int y) { return ScanLine(y) + x; }
  const TColor32* PixelPtr(int x, int y) const { return ScanLine(y) + x; }

  // Unchecked pixel access, and the safe forms: reading outside gives OuterColor, writing outside
  // the clip rectangle does nothing.
  TColor32 Pixel(int x, int y) const { return *PixelPtr(x, y); }
  void SetPixel(int x, int y, TColor32 c) { *PixelPtr(x, y) = c; }
  TColor32 PixelS(int x, int y) const;
  void SetPixelS(int x, int y, TColor32 c);
  // Combines c onto the pixel with the combine mode and master alpha (checked against the clip).
  void SetPixelTS(int x, int y, TColor32 c);

  void Clear() { Clear(clBlack32); }
  void Clear(TColor32 color);
  // Fills the rectangle (intersected with the bitmap) with c.
  void FillRectS(const TRect& r, TColor32 c);
  // Combines c over the rectangle (intersected with the clip rectangle).
  void FillRectTS(const TRect& r, TColor32 c);

  TColor32 OuterColor() const { return FOuterColor; }
  void SetOuterColor(TColor32 c) { FOuterColor = c; }
  // Drawing onto this bitmap stays inside ClipRect; it is the whole bitmap after SetSize.
  const TRect& ClipRect() const { return FClipRect; }
  void SetClipRect(const TRect& r);
  void ResetClipRect() { FClipRect = BoundsRect(); }

  // 0..255; scales the pixels' alpha when this bitmap is drawn in a blending mode.
  uint32_t MasterAlpha() const { return FMasterAlpha; }
  void SetMasterAlpha(uint32_t a) { FMasterAlpha = a > 255 ? 255 : a; }
  TDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TDrawMode m) { FDrawMode = m; }
  TCombineMode CombineMode() const { return FCombineMode; }
  void SetCombineMode(TCombineMode m) { FCombineMode = m; }
  TPixelCombineEvent OnPixelCombine;

  // Drawing src onto this bitmap with src's draw mode, combine mode and master alpha, inside
  // ClipRect: unscaled at (dstX, dstY), or srcRect stretched into dstRect with src's resampler.
  void Draw(int dstX, int dstY, const TBitmap32& src);
  void Draw(int dstX, int dstY, const TRect& srcRect, const TBitmap32& src);
  void Draw(const TRect& dstRect, const TRect& srcRect, const TBitmap32& src);
  // The same with this bitmap as the source.
  void DrawTo(TBitmap32& dst, int dstX, int dstY) const { dst.Draw(dstX, dstY, *this); }
  void DrawTo(TBitmap32& dst, const TRect& dstRect) const {
    dst.Draw(dstRect, BoundsRect(), *this);
  }

  // Combines c weighted by coverage (0..255) onto the pixel, when inside ClipRect.
  void BlendPixelCoverage(int x, int y, TColor32 c, uint32_t coverage);

  // Anti-aliased one-pixel lines between float end points (pixel centres at integer coordinates),
  // combined with the combine mode inside ClipRect; the end pixel only when includeLast. The P
  // forms take each pixel's colour from the stipple pattern, advancing it by StippleStep.
  void LineFS(float x1, float y1, float x2, float y2, TColor32 color, bool includeLast = false);
  void LineFSP(float x1, float y1, float x2, float y2, bool includeLast = false);
  void MoveToF(float x, float y) { FPenPos = {x, y}; }
  void LineToFS(float x, float y, TColor32 color);
  void LineToFSP(float x, float y);
  // Through every point, back to the first when closed; a single point sets one pixel.
  void PolylineFS(const std::vector<TFloatPoint>& points, TColor32 color, bool closed);
  void PolylineFSP(const std::vector<TFloatPoint>& points, bool closed);

  // The stipple pattern: colours repeated along stippled lines, blended between entries.
  void SetStipple(std::vector<TColor32> pattern) { FStipple = std::move(pattern); }
  const std::vector<TColor32>& Stipple() const { return FStipple; }
  float StippleStep() const { return FStippleStep; }
  void SetStippleStep(float step) { FStippleStep = step; }
  float StippleCounter() const { return FStippleCounter; }
  void SetStippleCounter(float counter) { FStippleCounter = counter; }
  TColor32 GetStippleColor() const;
  void AdvanceStippleCounter(float steps);

  // The resampler used when this bitmap is stretched or transformed; nearest by default.
  const TCustomResampler& Resampler() const;
  // Takes ownership; nullptr restores the nearest resampler.
  void SetResampler(std::unique_ptr<TCustomResampler> r);

 private:
  int FWidth = 0;
  int FHeight = 0;
  size_t PixelCount() const { return static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight); }
  // What a new size leaves in the pixels: kSame when the size is already the bitmap's (its
  // pixels kept), kZeroed for new memory that comes cleared, kUnset otherwise.
  enum class TResized { kSame, kZeroed, kUnset };
  TResized Reallocate(int width, int height);

  struct TPixelsFree {
    void operator()(TColor32* pixels) const;
  };
  using TPixels = std::unique_ptr<TColor32[], TPixelsFree>;
  // zeroed: whether the pixels come cleared (new pages of the system).
  static TPixels AllocatePixels(size_t count, bool& zeroed);

  TPixels FBits;         // uninitialised where allocated: Reallocate's callers fill
  size_t FCapacity = 0;  // pixels FBits has room for
  TRect FClipRect;
  TColor32 FOuterColor = 0;
  uint32_t FMasterAlpha = 255;
  TDrawMode FDrawMode = dmOpaque;
  TCombineMode FCombineMode = cmBlend;
  std::unique_ptr<TCustomResampler> FResampler;  // nullptr: nearest
  std::vector<TColor32> FStipple;
  float FStippleStep = 1;
  float FStippleCounter = 0;
  TFloatPoint FPenPos;
};

}  // namespace platform
