#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>

#include "engine/document/page_canvas.h"
#include "engine/shapes/dtp_paint_info.h"
#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace engine {

class TdtpShape;

class EPageOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Renders a page (any root shape) fitted and centred into a rectangle of a canvas, turned,
// mirrored and flipped, in bands small enough to keep memory bounded.
class TPageOutput {
 public:
  // A band bitmap holds at most this many pixels.
  static constexpr int64_t kMaxBandPixels = 1920000;
  // A whole rendering holds at most this many pixels (thousands of bands).
  static constexpr double kMaxRenderPixels = 4294967296.0;

  struct TOptions {
    // 0 upright, 1 a quarter counter-clockwise, 2 upside down, 3 a quarter clockwise.
    int Orientation = 0;
    bool Mirror = false;
    bool Flip = false;
    // Bands holding only this (opaque) colour are not sent; 0: every band is sent.
    platform::TColor32 SkipColor = 0;
  };

  // info.Scale is the render resolution in dots per millimetre; 0 renders at the density of the
  // destination.
  TPageOutput(TdtpShape& page, IPageCanvas& canvas, const TdtpPaintInfo& info,
              const TOptions& options);

  // Called after each band with the upper end of its share of the page (0 to 1).
  std::function<void(double upper)> OnBand;

  void Run(platform::TRect rect);

 private:
  void ReserveBand(platform::TRect p);
  void PaintPageBands(platform::TRect d, platform::TRect p, double upper, double lower);
  void PaintBand(const platform::TRect& d, const platform::TRect& p);
  void RenderBand(platform::TBitmap32& band, const platform::TRect& d, const platform::TRect& p);
  void TurnBand(platform::TBitmap32& band) const;
  platform::TRect Placement(platform::TRect d) const;

  TdtpShape& FPage;
  IPageCanvas& FCanvas;
  TdtpPaintInfo FInfo;
  TOptions FOptions;
  platform::TRect FOutput;
  // The memory of the last band, which the next one takes over: bands differ by a pixel at most,
  // and a new band each time would pay its page faults and zeroing again.
  platform::TBitmap32 FBandPixels;
};

}  // namespace engine
