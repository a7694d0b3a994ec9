/*
 * Totals the featured photos with their page slots, zero for an empty list, and rounds floats.
 */
#include "editor/composition/composition_counts.h"

#include <cmath>

namespace editor {

TFeaturedCount CountFeatured(const TChosenPhotos& photos) {
  TFeaturedCount count;
  for (const auto& photo : photos) {
    if (!photo->Featured) continue;
    ++count.Photos;
    count.Slots += photo->IsLandscape() ? 2 : 1;
  }
  return count;
}

// lrintf follows the current rounding mode; the default takes 2.5 to 2 and 3.5 to 4.
int NearestEven(float value) { return static_cast<int>(std::lrintf(value)); }

}  // namespace editor
