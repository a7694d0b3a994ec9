/*
 * Counts a plan's upright photos, swapping the sides for quarter turns: 400 by 300 at 90 is
 * portrait.
 */
#include "album/filling/pag.h"

#include <algorithm>

namespace album {

int TPag::GetPortraitCount() const {
  return static_cast<int>(std::ranges::count_if(FImages, [](const auto& record) {
    const bool upright = record->Rotation == 0 || record->Rotation == 180;
    return upright ? record->Height > record->Width : record->Height < record->Width;
  }));
}

}  // namespace album
