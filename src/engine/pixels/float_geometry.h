/*
 * Stateless helpers for rectangles, points and signs; points are taken by value, so the caller's
 * copy stays as it was.
 */
#pragma once

#include <algorithm>

#include "engine/pixels/dtp_affine_transform.h"
#include "platform/geometry.h"

namespace engine {

// Small single-precision helpers shared by the shapes and the document.

inline platform::TFloatRect UnionFloatRect(const platform::TFloatRect& a,
                                           const platform::TFloatRect& b) {
  // An empty rectangle is not skipped: all zeros joined with (5, 5, 9, 9) gives (0, 0, 9, 9).
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

inline platform::TFloatPoint OffsetFloatPoint(platform::TFloatPoint p, float dx, float dy) {
  return {p.X + dx, p.Y + dy};
}

// (0, 0) without a transform.
inline platform::TFloatPoint TransformFloatPoint(const TdtpTransform* transform,
                                                 platform::TFloatPoint p) {
  if (!transform) return {};
  transform->TransformPoint(p.X, p.Y);
  return p;
}

inline int SignOfInteger(int value) { return (value > 0) - (value < 0); }

// NaN fails both comparisons and so gives 0, as zero does.
inline int SignOfSingle(float value) { return (value > 0) - (value < 0); }

}  // namespace engine
