/*
 * Spreads photos over pages so that the running total of normal photos follows the average per
 * normal page. PlanPages runs one TDistribution: FillNextPlan opens a plan, asks Quota how many
 * photos to look at, and takes them all or, if one is featured, hands that one to PlaceFeatured.
 * Featured photos leave the normal counters untouched, so the average still holds after them.
 */
#include "editor/composition/plan_pages.h"

#include <algorithm>
#include <cmath>

namespace editor {
namespace {

// The running state of one distribution; single precision throughout, as the page counts
// offered were judged in it.
class TDistribution {
 public:
  TDistribution(TChosenPhotos& photos, int pageCount, bool spread)
      : FPhotos(photos), FPageCount(pageCount), FSpread(spread) {
    const TFeaturedCount featured = CountFeatured(photos);
    FNormalPhotos = static_cast<int>(photos.size()) - featured.Photos;
    FNormalPages = pageCount - featured.Slots;
    // Also guards the division below against zero pages.
    if (FNormalPages <= 0) throw TPlanError("no page is left beside the featured photos");
    FAverage = static_cast<float>(FNormalPhotos) / static_cast<float>(FNormalPages);
    FAverageIsWhole = static_cast<float>(NearestEven(FAverage)) == FAverage;
  }

  TPagePlans Run() {
    while (FPageIndex <= FPageCount - 1) FillNextPlan();
    // std::min keeps resize from padding a shorter list with null plans.
    FPlans.resize(std::min(FPlans.size(), static_cast<size_t>(FPageCount)));
    return std::move(FPlans);
  }

 private:
  void FillNextPlan() {
    FPlans.push_back(std::make_unique<album::TPag>(FPageIndex));
    const int quota = Quota();
    // Counts the plan just pushed: with spread the odd-numbered plans are left-hand pages, without
    // it the even-numbered ones.
    const bool leftHand = (FPlans.size() % 2 == 1) == FSpread;
    for (int k = 0; k < quota; ++k) {
      if (FPhotos[FNext + k]->Featured) return PlaceFeatured(FNext + k, leftHand);
    }
    for (int k = 0; k < quota; ++k) FPlans.back()->AddImapag(NewImapag(*FPhotos[FNext + k]));
    FNext += quota;
    FPlaced += quota;
    ++FNormalPagesMade;
    ++FPageIndex;
  }

  // How many photos the current page takes so that the running total follows the average.
  int Quota() const {
    // Ten photos on four pages average 2.5, so the start is 3. Page one reaches 3 against 2.5, and
    // 0.5 rounds to 0, so it keeps 3; page two would reach 6 against 5 and drops to 2. The pages
    // get 3, 2, 3, 2.
    int quota = static_cast<int>(FAverage) + (FAverageIsWhole ? 0 : 1);
    const float target = static_cast<float>(FNormalPagesMade + 1) * FAverage;
    const float reached = static_cast<float>(FPlaced + quota);
    if (reached < target)
      quota += NearestEven(target - reached);
    else if (reached > target)
      quota = std::max(1, quota - NearestEven(reached - target));
    const int left = FNormalPhotos - FPlaced;
    if (quota > left) quota = left;
    if (FNormalPagesMade == FNormalPages - 1 && quota < left) quota = left;
    // With the normal photos used up, a quota of 1 still lets FillNextPlan find the featured ones
    // that remain.
    if (quota == 0 && FNext < static_cast<int>(FPhotos.size())) quota = 1;
    return std::min(quota, static_cast<int>(FPhotos.size()) - FNext);
  }

  void PlaceFeatured(int position, bool leftHand) {
    // Brings the featured photo to FNext and shifts the skipped ones back in order: 4, 5, 6
    // becomes 6, 4, 5.
    std::rotate(FPhotos.begin() + FNext, FPhotos.begin() + position,
                FPhotos.begin() + position + 1);
    const TChosenPhoto& photo = *FPhotos[FNext];
    FPlans.back()->AddImapag(NewImapag(photo));
    ++FNext;
    if (photo.IsLandscape()) KeepFacingPageFree(leftHand);
  }

  // A landscape featured photo may spread over its opening: the page beside it stays empty.
  void KeepFacingPageFree(bool leftHand) {
    if (leftHand && FPageIndex < FPageCount - 1) {
      ++FPageIndex;
      FPlans.push_back(std::make_unique<album::TPag>(FPageIndex));
    } else if (!leftHand && FPageIndex > 0) {
      // The photo goes before the last normal page, so that it starts the opening.
      std::unique_ptr<album::TPag> featured = std::move(FPlans.back());
      FPlans.pop_back();
      std::unique_ptr<album::TPag> displaced = std::move(FPlans.back());
      FPlans.pop_back();
      // With spread and three normal pages made, a photo arriving at index 3 goes to 2, the free
      // page takes 3, the former page 2 becomes 4, and filling resumes at 5.
      FPlans.push_back(Reindexed(std::move(featured), FPageIndex - 1));
      FPlans.push_back(std::make_unique<album::TPag>(FPageIndex));
      FPlans.push_back(Reindexed(std::move(displaced), FPageIndex + 1));
      FPageIndex += 2;
    }
  }

  static std::unique_ptr<album::TPag> Reindexed(std::unique_ptr<album::TPag> plan, int index) {
    auto moved = std::make_unique<album::TPag>(index);
    for (int n = 0; n < plan->GetImapagCount(); ++n)
      moved->AddImapag(std::make_unique<album::Timapag>(plan->GetImapag(n)));
    return moved;
  }

  TChosenPhotos& FPhotos;
  const int FPageCount;
  const bool FSpread;
  int FNormalPhotos = 0;
  int FNormalPages = 0;
  float FAverage = 0;
  bool FAverageIsWhole = false;
  // Normal photos placed so far; FNext also counts featured ones, being the position in the list.
  int FPlaced = 0;
  int FNext = 0;
  int FNormalPagesMade = 0;
  int FPageIndex = 0;
  TPagePlans FPlans;
};

}  // namespace

TPagePlans PlanPages(TChosenPhotos& photos, int pageCount, bool spread) {
  return TDistribution(photos, pageCount, spread).Run();
}

std::unique_ptr<album::Timapag> NewImapag(const TChosenPhoto& photo) {
  auto record = std::make_unique<album::Timapag>();
  record->Width = photo.Width;
  record->Height = photo.Height;
  record->FileName = photo.Path;
  record->FileName2 = photo.Path;
  record->Rotation = photo.Rotation;
  // A plain pointer, so the photo must outlive the plan.
  record->Source = &photo;
  return record;
}

}  // namespace editor
