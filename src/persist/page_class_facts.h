#pragma once

#include "album/document/page.h"

namespace persist {

// What the pump asks of a page class without a page at hand, learnt once per class from a page
// of it. A null class (no class bears the stored name) counts as a single page.
class TPageClassFacts {
 public:
  // 0 wrap-around cover, 1 single page or single cover, 2 spread.
  static int PageKind(const album::TPage::TPageClass* pageClass);
  static bool IsSinglePage(const album::TPage::TPageClass* pageClass);
};

}  // namespace persist
