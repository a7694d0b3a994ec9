#pragma once

#include "platform/affine_transformation.h"
#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace engine {

// A source bitmap resampled through a transformation for a target, kept while only the
// transformation's whole-pixel translation changes: panning a view over rotated shapes is then
// one blend of the kept pixels per shape. Draw gives what platform::Transform gives for a source
// drawn in dmBlend (the kept pixels outside the source's footprint are clear, and blending a clear
// pixel leaves the target as it is); other draw modes go to Transform directly.
//
//   buffer.Draw(target, source, t);   // resamples the first time
//   buffer.Draw(target, source, t2);  // t2 = t shifted by whole pixels: a blend
//   buffer.Invalidate();              // the source's pixels changed
class TResampledBuffer {
 public:
  void Draw(platform::TBitmap32& target, const platform::TBitmap32& source,
            const platform::TAffineTransformation& t);
  void Invalidate() { FValid = false; }
  // Frees the kept pixels.
  void Clear();

 private:
  // What the kept pixels depend on: the linear part, the fraction of the translation and the
  // source rectangle.
  struct TKey {
    double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0;
    platform::TFloatRect Src;
    friend bool operator==(const TKey&, const TKey&) = default;
  };

  void Resample(const platform::TBitmap32& source, const platform::TAffineTransformation& fraction,
                const platform::TRect& area);

  bool FValid = false;
  TKey FKey;
  platform::TRect FArea;  // what the pixels cover, in target pixels less the whole translation
  platform::TBitmap32 FPixels;
};

}  // namespace engine
