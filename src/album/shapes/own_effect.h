#pragma once

#include "album/effects/effects_manager.h"
#include "album/shapes/bitmap_shape.h"

namespace album {

// The photo frame's effect of exactly class T; nullptr without one.
template <class T>
T* OwnEffect(const TBitmapShape& frame) {
  return static_cast<T*>(TEffectsManager::FindEffect<T>(&frame));
}

// The same, added through a manager (so in paint order) when the frame has none.
template <class T>
T& OwnOrAddedEffect(TBitmapShape& frame) {
  if (T* effect = OwnEffect<T>(frame)) return *effect;
  TEffectsManager(&frame).AddEffectClass<T>();
  return *OwnEffect<T>(frame);
}

}  // namespace album
