#pragma once

#include <memory>
#include <set>
#include <string>

#include "editor/composition/plan_pages.h"

namespace editor::test {

// Chosen photos from a picture of the list: 'p' portrait, 'l' landscape, 's' square; upper case
// marks a featured photo.
inline TChosenPhotos PhotosOf(const std::string& kinds) {
  TChosenPhotos photos;
  for (char kind : kinds) {
    auto photo = std::make_unique<TChosenPhoto>();
    photo->Path = "/photos/" + std::to_string(photos.size()) + ".jpg";
    const char lower = static_cast<char>(std::tolower(kind));
    photo->Width = lower == 'l' ? 3000 : 2000;
    photo->Height = lower == 'p' ? 3000 : 2000;
    photo->Featured = kind != lower;
    photos.push_back(std::move(photo));
  }
  return photos;
}

// The plans as one line: the photo count of each plan, "F" for a featured photo alone on its
// page, "-" for an empty plan.
inline std::string Describe(const TPagePlans& plans) {
  std::string line;
  for (const auto& plan : plans) {
    if (!line.empty()) line += ' ';
    const int count = plan->GetImapagCount();
    const bool featured =
        count == 1 && static_cast<const TChosenPhoto*>(plan->GetImapag(0).Source)->Featured;
    line += count == 0 ? "-" : featured ? "F" : std::to_string(count);
  }
  return line;
}

// How many distinct chosen photos the plans hold.
inline size_t PlacedPhotos(const TPagePlans& plans) {
  std::set<const album::IPlanSourceItem*> placed;
  for (const auto& plan : plans)
    for (int n = 0; n < plan->GetImapagCount(); ++n) placed.insert(plan->GetImapag(n).Source);
  return placed.size();
}

}  // namespace editor::test
