#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/util/sub_album.h"

namespace editor {

// What the editor reads of one orderable combination of a product's options (a catalogue
// variant); the option texts, page count and visible flag are the option filters' part.
struct TProductVariant : foundation::TSubAlbum {
  std::string ProductCode;
  std::string Description;
  int64_t Price = 0;  // ten-thousandths of the currency
  int32_t VatPercent = 0;
  std::string ProductId;
  std::string TemplateFileName;
  // dimensions, pages, covers, finish, colours, material, size, others
  std::array<bool, 8> VisibleKinds{};
  std::string OthersCaption;
};

// The product the customer chose: its variants, the chosen one and the extended-cover option.
struct TProductSelection {
  // The name of the product the variants belong to.
  std::string ProductName;
  std::vector<TProductVariant> Variants;
  TProductVariant Chosen;
  std::optional<int32_t> ExtendedCover;
};

}  // namespace editor
