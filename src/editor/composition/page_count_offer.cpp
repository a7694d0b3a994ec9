/*
 * Selects the product variants whose page count suits the chosen photos and marks the best one.
 * Featured photos are set apart with their slots, and the remaining photos per remaining page
 * decide whether a variant is offered. When none fits, a message gives the workable number of
 * photos or says that too many are featured.
 */
#include "editor/composition/page_count_offer.h"

#include <algorithm>
#include <cmath>

namespace editor {
namespace {

// The option kinds a variant may have beside its size and pages, in VisibleKinds order from
// the covers on.
constexpr size_t kFirstOptionKind = 2;

bool SharesChosenOptions(const TProductVariant& variant, const TProductVariant& chosen) {
  // The order of these members must match VisibleKinds from kFirstOptionKind on, as the index
  // pairs them. An option not visible in the chosen variant is not compared.
  const std::string TProductVariant::*options[] = {
      &TProductVariant::Cover,    &TProductVariant::Finish, &TProductVariant::Colour,
      &TProductVariant::Material, &TProductVariant::Size,   &TProductVariant::Others};
  for (size_t n = 0; n < std::size(options); ++n) {
    if (chosen.VisibleKinds[kFirstOptionKind + n] && chosen.*options[n] != variant.*options[n])
      return false;
  }
  return true;
}

std::string RangeMessage(int minPages, int maxPages, const TFeaturedCount& featured) {
  // Fewest means one ordinary photo on each page left by the featured ones, most means three. For
  // 20 to 40 pages with 3 featured photos in 5 slots, that is 20 - 5 + 3 = 18 and (40 - 5) * 3 + 3
  // = 108.
  const int fewest = minPages - featured.Slots + featured.Photos;
  const int most = (maxPages - featured.Slots) * 3 + featured.Photos;
  return TPageCountOffer::kMinimum + std::to_string(fewest) + TPageCountOffer::kMaximum +
         std::to_string(most) + TPageCountOffer::kPhotos;
}

}  // namespace

TPageCountOffer OfferPageCounts(const std::vector<TProductVariant>& variants,
                                const TProductVariant& chosen, const TChosenPhotos& photos) {
  constexpr int kNoPages = 10000;
  const TFeaturedCount featured = CountFeatured(photos);
  const int total = static_cast<int>(photos.size());
  TPageCountOffer offer;
  int minPages = kNoPages;
  int maxPages = 0;
  for (const TProductVariant& variant : variants) {
    // Requiring more pages than featured slots also keeps the divisor below positive.
    if (!variant.Available || !SharesChosenOptions(variant, chosen) ||
        variant.Pages <= featured.Slots)
      continue;
    // The range is widened before the ratio test, so the message can cover variants that are not
    // offered.
    minPages = std::min(minPages, static_cast<int>(variant.Pages));
    maxPages = std::max(maxPages, static_cast<int>(variant.Pages));
    const float ratio = static_cast<float>(total - featured.Photos) /
                        static_cast<float>(variant.Pages - featured.Slots);
    if (ratio < TPageCountOffer::kLowestRatio || ratio > TPageCountOffer::kHighestRatio) continue;
    // Items point into the caller's vector, which must outlive the offer and not be resized
    // meanwhile.
    offer.Items.push_back(&variant);
    // The kept count is judged on all photos over its pages, without setting the featured
    // ones apart.
    const bool better = offer.BestItem < 0 ||
                        std::fabs(ratio - TPageCountOffer::kBestRatio) <
                            std::fabs(static_cast<float>(total) /
                                          static_cast<float>(offer.Items[offer.BestItem]->Pages) -
                                      TPageCountOffer::kBestRatio);
    if (better) offer.BestItem = static_cast<int>(offer.Items.size()) - 1;
  }
  if (offer.BestItem < 0)
    offer.Message = minPages == kNoPages ? TPageCountOffer::kTooManyFeatured
                                         : RangeMessage(minPages, maxPages, featured);
  return offer;
}

}  // namespace editor
