/*
 * Builds body and cover plans without reordering the list or setting featured photos apart.
 * PlanPagesOld asks OldQuota page by page, passing the number already placed; PlanCoverOld puts
 * the whole list in one plan.
 */
#include "editor/composition/plan_pages_old.h"

#include <algorithm>

namespace editor {
namespace {

std::unique_ptr<album::Timapag> OldImapag(const TChosenPhoto& photo) {
  auto record = std::make_unique<album::Timapag>();
  record->FileName2 = photo.Path;
  record->Rotation = photo.Rotation;
  record->Source = &photo;
  return record;
}

// Corrects by one photo at most, however far the total is from the average. Ten photos on four
// pages give 2, 3, 2, 3: page one starts at 3, passes 2.5 and drops to 2; page two reaches 5
// exactly.
int OldQuota(int page, int pageCount, int placed, int total, float average, bool whole) {
  int quota = static_cast<int>(average) + (whole ? 0 : 1);
  const float target = static_cast<float>(page + 1) * average;
  const float reached = static_cast<float>(placed + quota);
  if (reached < target)
    ++quota;
  else if (reached > target)
    quota = std::max(quota - 1, 1);
  // Once the photos run out this gives 0, which keeps the caller's indexing inside the list.
  if (placed + quota > total) quota = total - placed;
  if (page == pageCount - 1) quota = total - placed;
  return quota;
}

}  // namespace

TPagePlans PlanPagesOld(const TChosenPhotos& photos, int pageCount) {
  const int total = static_cast<int>(photos.size());
  const float average = static_cast<float>(total) / static_cast<float>(pageCount);
  const bool whole = static_cast<float>(NearestEven(average)) == average;
  TPagePlans plans;
  int placed = 0;
  for (int page = 0; page < pageCount; ++page) {
    plans.push_back(std::make_unique<album::TPag>(page));
    const int quota = OldQuota(page, pageCount, placed, total, average, whole);
    for (int k = 0; k < quota; ++k) plans.back()->AddImapag(OldImapag(*photos[placed + k]));
    placed += quota;
  }
  return plans;
}

TPagePlans PlanCoverOld(const TChosenPhotos& coverPhotos) {
  TPagePlans plans;
  plans.push_back(std::make_unique<album::TPag>(0));
  for (const auto& photo : coverPhotos) plans.back()->AddImapag(OldImapag(*photo));
  return plans;
}

}  // namespace editor
