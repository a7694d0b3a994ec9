/*
 * Keeps the process's list of raster formats and answers lookups by class or by file extension.
 * Registration and lookups share one vector, scanned from the front, so earlier entries win.
 * Extensions are lower-cased both when stored and when searched for, which makes matching ignore
 * case.
 */
#include "engine/raster/raster_registry.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// Built on the first call, so it is ready whichever caller comes first.
std::vector<TRasterClassHolder>& Registry() {
  static std::vector<TRasterClassHolder> registry;
  return registry;
}

std::string LowerCase(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void RegisterRasterFormat(const TRasterClass& rasterClass, const std::string& description,
                          const std::string& extensions, uint16_t flags) {
  // Only the address of the class is kept, so the class must outlive the registry.
  TRasterClassHolder entry{&rasterClass, description, rasterClass.ClassName, LowerCase(extensions),
                           flags};
  auto& registry = Registry();
  const auto same = std::find_if(registry.begin(), registry.end(), [&](const auto& holder) {
    return holder.RasterClass == &rasterClass;
  });
  if (same != registry.end())
    *same = std::move(entry);
  else
    registry.push_back(std::move(entry));
}

const std::vector<TRasterClassHolder>& RasterFormats() { return Registry(); }

std::string RasterFileExtension(const std::string& fileName) {
  // Path separators are searched along with the dot, so that "a.b/c" stops at "/" and has no
  // extension.
  const size_t dot = fileName.find_last_of(".\\/:");
  if (dot == std::string::npos || fileName[dot] != '.') return {};
  return fileName.substr(dot);
}

bool ListsExtension(const TRasterClassHolder& holder, const std::string& extension) {
  // An empty extension would otherwise search for ";" alone and match every non-empty list.
  return !extension.empty() &&
         holder.Extensions.find(LowerCase(extension) + ";") != std::string::npos;
}

const TRasterClass* RasterClassForExtension(const std::string& extension) {
  for (const auto& holder : Registry()) {
    if (ListsExtension(holder, extension)) return holder.RasterClass;
  }
  return nullptr;
}

const TRasterClass* RasterClassForFile(const std::string& fileName) {
  return RasterClassForExtension(RasterFileExtension(fileName));
}

uint16_t RasterFormatFlags(const TRasterClass& rasterClass) {
  for (const auto& holder : Registry()) {
    if (holder.RasterClass == &rasterClass) return holder.Flags;
  }
  return 0;
}

}  // namespace engine
