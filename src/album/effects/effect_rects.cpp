/*
 * Clips a shape's or photo's place to a bitmap and moves pixels out of and back into it. The row
 * copies have no bounds checks of their own and rely on ClipToBitmap. ProcessPhotoRect chains the
 * steps: clip, copy out, change the copy, paste back.
 */
#include "album/effects/effect_rects.h"

#include <algorithm>
#include <cstring>

#include "album/shapes/bitmap_shape.h"

namespace album {

platform::TRect ClipToBitmap(const platform::TRect& rect, const platform::TBitmap32& bitmap) {
  platform::TRect clipped{std::max(rect.Left, 0), std::max(rect.Top, 0),
                          std::min(rect.Right, bitmap.Width()),
                          std::min(rect.Bottom, bitmap.Height())};
  // A place from 120 to 150 in a bitmap 100 wide clips to Left 120 and Right 100; the zero
  // rectangle spares callers a width of -20.
  if (clipped.IsEmpty()) return {0, 0, 0, 0};
  return clipped;
}

platform::TRect ShapeRect(const engine::TdtpShape& shape) {
  return {shape.GetDeviceLeft(), shape.GetDeviceTop(), shape.GetDeviceRight(),
          shape.GetDeviceBottom()};
}

platform::TRect DeviceRect(const engine::TdtpShape& shape, const platform::TBitmap32& bitmap) {
  return ClipToBitmap(ShapeRect(shape), bitmap);
}

platform::TRect PhotoRect(const TBitmapShape& frame, const platform::TBitmap32& bitmap,
                          float scale) {
  return ClipToBitmap(frame.GetPaintRect(scale), bitmap);
}

platform::TBitmap32 CopyRect(const platform::TBitmap32& bitmap, const platform::TRect& rect) {
  const platform::TRect r = ClipToBitmap(rect, bitmap);
  platform::TBitmap32 piece(r.Width(), r.Height());
  for (int y = 0; y < piece.Height(); ++y)
    std::memcpy(piece.ScanLine(y), bitmap.PixelPtr(r.Left, r.Top + y),
                sizeof(platform::TColor32) * static_cast<size_t>(piece.Width()));
  return piece;
}

void PasteAt(platform::TBitmap32& bitmap, int x, int y, const platform::TBitmap32& piece) {
  const platform::TRect r = ClipToBitmap({x, y, x + piece.Width(), y + piece.Height()}, bitmap);
  // A piece pasted at x = -3 gets r.Left 0, so its reading starts at column 0 - (-3) = 3 and
  // source and target stay aligned.
  for (int row = r.Top; row < r.Bottom; ++row)
    std::memcpy(bitmap.PixelPtr(r.Left, row), piece.PixelPtr(r.Left - x, row - y),
                sizeof(platform::TColor32) * static_cast<size_t>(r.Width()));
}

void ProcessPhotoRect(const TBitmapShape* frame, platform::TBitmap32& bitmap, float scale,
                      const std::function<void(platform::TBitmap32& work)>& step) {
  if (!frame) return;
  const platform::TRect rect = PhotoRect(*frame, bitmap, scale);
  if (rect.IsEmpty()) return;
  platform::TBitmap32 work = CopyRect(bitmap, rect);
  // The step must keep the size of work if the result is to cover the same rectangle.
  step(work);
  PasteAt(bitmap, rect.Left, rect.Top, work);
}

}  // namespace album
