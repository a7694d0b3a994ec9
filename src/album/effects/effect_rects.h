#pragma once

#include <functional>

#include "engine/shapes/dtp_effect_shape.h"
#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace album {

class TBitmapShape;

// Where the album effects work in a shape's rendering. Every rectangle is clipped to the bitmap,
// so that a shape reaching outside its buffer never makes an effect write out of bounds.

// The shape's device rectangle as it is, maybe reaching outside the bitmap.
platform::TRect ShapeRect(const engine::TdtpShape& shape);
// The shape's device rectangle.
platform::TRect DeviceRect(const engine::TdtpShape& shape, const platform::TBitmap32& bitmap);
// The rectangle the frame's picture occupies at the paint scale.
platform::TRect PhotoRect(const TBitmapShape& frame, const platform::TBitmap32& bitmap,
                          float scale);
platform::TRect ClipToBitmap(const platform::TRect& rect, const platform::TBitmap32& bitmap);

// The pixels of rect (inside the bitmap) as a bitmap of their own.
platform::TBitmap32 CopyRect(const platform::TBitmap32& bitmap, const platform::TRect& rect);
// Replaces the pixels at (x, y) by those of piece; what falls outside the bitmap is dropped.
void PasteAt(platform::TBitmap32& bitmap, int x, int y, const platform::TBitmap32& piece);

// Runs step on a copy of the frame's photo rectangle and puts the result back; nothing without a
// frame or for an empty rectangle.
void ProcessPhotoRect(const TBitmapShape* frame, platform::TBitmap32& bitmap, float scale,
                      const std::function<void(platform::TBitmap32& work)>& step);

}  // namespace album
