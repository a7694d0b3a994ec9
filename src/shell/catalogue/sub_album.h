#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/util/sub_album.h"

namespace shell {

class TAlbum;

// A variant of a catalogue product: one orderable combination of options. The option texts,
// page count and visible flag (Available) are the option filters' part.
struct TSubAlbum : foundation::TSubAlbum {
  int32_t Position = 0;
  TAlbum* Album = nullptr;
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

}  // namespace shell
