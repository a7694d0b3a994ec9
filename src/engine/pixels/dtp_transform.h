#pragma once

namespace engine {

// A coordinate transform of the engine; the affine one is the only kind in use.
class TdtpTransform {
 public:
  virtual ~TdtpTransform() = default;

  virtual bool IsAffine() const { return false; }
  virtual void Invert() = 0;
  // Maps a single-precision point in place.
  virtual void TransformPoint(float& x, float& y) const = 0;
};

}  // namespace engine
