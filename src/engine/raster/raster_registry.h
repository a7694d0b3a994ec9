#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/dtp_raster.h"

namespace engine {

// One registered raster format.
struct TRasterClassHolder {
  const TRasterClass* RasterClass = nullptr;
  std::string Description;
  std::string ClassName;
  // Lower-cased, each extension with its dot and ended by ";" (".jpg;.jp;.jpeg;").
  std::string Extensions;
  uint16_t Flags = 0;
};

// Registers a format, or replaces the entry of an already registered class in place.
void RegisterRasterFormat(const TRasterClass& rasterClass, const std::string& description,
                          const std::string& extensions, uint16_t flags);

// The registered formats in registration order.
const std::vector<TRasterClassHolder>& RasterFormats();

// The extension of a file name from its last dot (with the dot), "" when it has none.
std::string RasterFileExtension(const std::string& fileName);

// Whether the entry lists the extension (with its dot, any case) as a whole item.
bool ListsExtension(const TRasterClassHolder& holder, const std::string& extension);
// The first class that lists the extension (with its dot, any case); nullptr when none does.
const TRasterClass* RasterClassForExtension(const std::string& extension);
// The class for a file name's extension; nullptr for none or an unlisted one.
const TRasterClass* RasterClassForFile(const std::string& fileName);
// The flags of the class's first entry; 0 when it is not registered.
uint16_t RasterFormatFlags(const TRasterClass& rasterClass);

}  // namespace engine
