#pragma once

#include <filesystem>
#include <string>

#include "shell/catalogue/catalog_builder.h"

namespace shell {

// The batch mode's catalogue: every "*.nvt2" template package in the category folders of a scan
// folder, described by its "prodInfo.txt" ([DATA], per-variant prices in [ARTICLE]). Its
// variants are every combination of the option lists, and they are offered (visible). Class
// methods only.
class TPackageCatalog {
 public:
  // Packages that cannot be read are left out.
  static TAlbumList Load(const std::filesystem::path& scanFolder, const std::string& distributorId,
                         const std::filesystem::path& cacheFolder);

  static constexpr uint64_t kMaxInfoBytes = 1u << 20;
  static constexpr uint64_t kMaxPictureBytes = 32u << 20;
};

}  // namespace shell
