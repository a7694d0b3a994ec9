#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/util/option_value.h"
#include "foundation/util/sub_album.h"

namespace foundation {

// The product-option filters over a product's articles (class methods only).
class TUtils {
 public:
  // The article's text for an option kind: the decimal page count for okPages.
  static std::string ValueOfKind(const TSubAlbum& article, uint8_t kind);

  // Lists the values of listedKind over the articles, appending new values to values in order
  // of first appearance. A value is available when an article carrying it has matchValue for
  // matchKind and agrees with every selected option; an entry once available stays so.
  static void ListOptionValues(const std::vector<const TSubAlbum*>& articles, uint8_t matchKind,
                               const std::string& matchValue, uint8_t listedKind,
                               const std::vector<SelectedOption>& selected, std::vector<TV>& values,
                               bool onlyAvailable);

  // The first article with all these options (exact comparison); nullptr when none.
  static const TSubAlbum* FindSubAlbum(const std::vector<const TSubAlbum*>& articles,
                                       const std::string& cover, const std::string& finish,
                                       int32_t pages, const std::string& colour,
                                       const std::string& material, const std::string& size,
                                       const std::string& others, bool onlyAvailable);
};

}  // namespace foundation
