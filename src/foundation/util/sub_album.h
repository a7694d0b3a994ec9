#pragma once

#include <cstdint>
#include <string>

namespace foundation {

// Option kinds of a catalogue article.
enum TOptionKind : uint8_t {
  okPages = 0,
  okCover = 1,     // catalogue key "TAPAS"
  okFinish = 2,    // "ACABADOS"
  okColour = 3,    // "COLORES"
  okMaterial = 4,  // "MATERIALES"
  okSize = 5,      // "TALLAS"
  okOthers = 6,    // "OTROS"
};

// One article (sub-album) of a catalogue product, as the catalogue fills it; the option
// filters read these fields.
struct TSubAlbum {
  bool Available = false;
  int32_t Pages = 0;
  std::string Finish, Cover, Colour, Material, Size, Others;
};

}  // namespace foundation
