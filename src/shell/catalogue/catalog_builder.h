#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/soap/db_interface_soap.h"
#include "shell/catalogue/album.h"

namespace shell {

using TAlbumList = std::vector<std::unique_ptr<TAlbum>>;

// The catalogue model from the catalogue service's answer. Class methods only.
class TCatalogBuilder {
 public:
  // One album per entry with error code 0 and a non-empty catalogo; variants sorted by page
  // count (ties by position) when their page counts differ.
  static TAlbumList FromService(std::vector<foundation::dbinterface::albumData> answer,
                                const std::string& distributorId,
                                const std::filesystem::path& templatesFolder,
                                const std::filesystem::path& cacheFolder);

  // A price text as ten-thousandths: read as a single-precision number, x 10000, rounded.
  static int64_t Price(std::string_view text);
  // Tracks the album's smallest and largest page count over its variants.
  static void TrackPages(TAlbum& album, int32_t pages);
};

}  // namespace shell
