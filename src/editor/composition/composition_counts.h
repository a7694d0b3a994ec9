#pragma once

#include <memory>
#include <vector>

#include "editor/composition/chosen_photo.h"

namespace editor {

using TChosenPhotos = std::vector<std::unique_ptr<TChosenPhoto>>;

// The featured photos and the page slots they take: two for a landscape photo, which may
// spread over an opening, one otherwise.
struct TFeaturedCount {
  int Photos = 0;
  int Slots = 0;
};

TFeaturedCount CountFeatured(const TChosenPhotos& photos);

// The integer closest to value, a half going to the even neighbour.
int NearestEven(float value);

}  // namespace editor
