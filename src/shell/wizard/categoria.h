#pragma once

#include <string>
#include <vector>

namespace shell {

// One entry of the start page's list: a product category or an application link.
struct TCategoria {
  std::string Name;  // shown, and the item id of its translations
  std::string ImagePath;
  bool Book = false;
  bool Link = false;
  std::string Url;  // links only
};

using TCategoryList = std::vector<TCategoria>;

}  // namespace shell
