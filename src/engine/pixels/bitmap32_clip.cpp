/*
 * After the base assignment, a source of another class leaves the old FFileName standing.
 */
#include "engine/pixels/bitmap32_clip.h"

namespace engine {

void TBitmap32Clip::Assign(const platform::TBitmap32& source) {
  TBitmap32::Assign(source);
  if (const auto* clip = dynamic_cast<const TBitmap32Clip*>(&source)) FFileName = clip->FFileName;
}

}  // namespace engine
