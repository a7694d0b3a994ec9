#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The key that opens a placeable Windows metafile.
inline constexpr uint32_t kPlaceableWmfKey = 0x9AC6CDD7;

// Rewrites a placeable Windows metafile as the enhanced metafile that draws the same: its
// bounding box becomes the frame (at 96 dpi), its records the matching enhanced records, its
// object slots explicit handles. 8-bit text is Windows-1252; clip regions are taken in logical
// units like every other coordinate. Raises EMetafileError for a record, count or slot outside
// the file or the caps.
std::string ConvertPlaceableWmf(std::string_view wmf);

}  // namespace engine
