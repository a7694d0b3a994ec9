#pragma once

#include <cstdint>

#include "editor/facade/product_variant.h"

namespace shell {

class TAlbum;

// A variant of a catalogue product: what the editor reads of it, and where the catalogue holds it.
struct TSubAlbum : editor::TProductVariant {
  int32_t Position = 0;
  TAlbum* Album = nullptr;
};

}  // namespace shell
