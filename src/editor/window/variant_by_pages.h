#pragma once

#include <vector>

#include "editor/facade/product_variant.h"

namespace editor {

// The product's variants by their page counts: the counts an album of the product may have
// and the variant an album of some count is.
class TVariantByPages {
 public:
  // The page counts of the visible variants, each once, smallest first.
  static std::vector<int> PageCounts(const TProductSelection& product);
  // The variant of that many pages with every other option of the chosen one, else the first
  // of that many pages; nullptr when none has them.
  static const TProductVariant* Find(const TProductSelection& product, int pages);
};

}  // namespace editor
