#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

// Where a product picture lives in the cache: "imgs" of the cache folder, under the picture's
// name with its last four characters replaced by ".png" (the lab sends PNG bytes whatever the
// name says). Storing and looking up go through the same name, so a ".jpg" picture is found.
// Class methods only.
class TProductImage {
 public:
  static std::string StoredName(std::string_view fileName);
  // Raises platform::EUnsafePath for a name that would leave the folder.
  static std::filesystem::path Path(const std::filesystem::path& cacheFolder,
                                    std::string_view fileName);
};

}  // namespace shell
