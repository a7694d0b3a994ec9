/*
 * Derives a product picture's cache path from its catalogue name.
 */
#include "shell/catalogue/product_image.h"

#include "platform/contained_path.h"

namespace shell {

std::string TProductImage::StoredName(std::string_view fileName) {
  // A name of four characters or fewer keeps nothing and becomes ".png"; the test also stops the
  // unsigned subtraction from wrapping.
  const size_t keep = fileName.size() > 4 ? fileName.size() - 4 : 0;
  return std::string(fileName.substr(0, keep)) + ".png";
}

std::filesystem::path TProductImage::Path(const std::filesystem::path& cacheFolder,
                                          std::string_view fileName) {
  return platform::ContainedPath(cacheFolder / "imgs", StoredName(fileName));
}

}  // namespace shell
