/*
 * Answers which page counts a product offers and which of its variants fits a count, preferring
 * one that differs from the chosen variant in nothing else.
 */
#include "editor/window/variant_by_pages.h"

#include <algorithm>

#include "foundation/util/utils.h"

namespace editor {

std::vector<int> TVariantByPages::PageCounts(const TProductSelection& product) {
  std::vector<int> counts;
  for (const TProductVariant& variant : product.Variants)
    if (variant.Available) counts.push_back(variant.Pages);
  std::sort(counts.begin(), counts.end());
  // unique only drops equal neighbours, hence the sort before it: 40, 20, 40 becomes 20, 40.
  counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
  return counts;
}

const TProductVariant* TVariantByPages::Find(const TProductSelection& product, int pages) {
  // Pointers into product.Variants, not copies: this makes the cast back to TProductVariant valid,
  // and the returned pointer lives only as long as that list is unchanged.
  std::vector<const foundation::TSubAlbum*> variants;
  for (const TProductVariant& variant : product.Variants) variants.push_back(&variant);
  const TProductVariant& chosen = product.Chosen;
  // Another page count must not change the cover or the finish the customer chose.
  if (const foundation::TSubAlbum* same = foundation::TUtils::FindSubAlbum(
          variants, chosen.Cover, chosen.Finish, pages, chosen.Colour, chosen.Material, chosen.Size,
          chosen.Others, false))
    return static_cast<const TProductVariant*>(same);
  const auto first = std::find_if(product.Variants.begin(), product.Variants.end(),
                                  [pages](const TProductVariant& v) { return v.Pages == pages; });
  return first == product.Variants.end() ? nullptr : &*first;
}

}  // namespace editor
