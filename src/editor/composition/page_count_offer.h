#pragma once

#include <string>
#include <vector>

#include "editor/composition/composition_counts.h"
#include "editor/facade/product_variant.h"

namespace editor {

// The page counts of the product that suit the chosen photos: the drop-down's items (the page
// count is the caption) and the one to select, or, when none suits, the reason to show.
struct TPageCountOffer {
  static constexpr const char* kMinimum = "Debes seleccionar un mínimo de ";  // IDS_36
  static constexpr const char* kMaximum = " y un máximo de ";                 // IDS_37
  static constexpr const char* kPhotos = " imágenes";                         // IDS_38
  // IDS_39
  static constexpr const char* kTooManyFeatured =
      "No se puede realizar un libro con esta selección. Debes desmarcar algunas de las "
      "imágenes preferidas";
  // Photos per page that a page count may give, the featured photos and slots set apart.
  static constexpr float kLowestRatio = 1.0f;
  static constexpr float kHighestRatio = 3.0f;
  static constexpr float kBestRatio = 2.0f;

  std::vector<const TProductVariant*> Items;
  int BestItem = -1;
  std::string Message;
};

// Looks at the visible variants that share every option the chosen variant has and have more
// pages than the featured slots, in the product's list order.
TPageCountOffer OfferPageCounts(const std::vector<TProductVariant>& variants,
                                const TProductVariant& chosen, const TChosenPhotos& photos);

}  // namespace editor
