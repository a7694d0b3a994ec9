#pragma once

#include <memory>
#include <vector>

#include "album/filling/imapag.h"

namespace album {

// A page plan of the composition wizards: the photos to place on one page, in placing order.
class TPag {
 public:
  explicit TPag(int pageIndex) : FPageIndex(pageIndex) {}

  int PageIndex() const { return FPageIndex; }
  void AddImapag(std::unique_ptr<Timapag> record) { FImages.push_back(std::move(record)); }
  int GetImapagCount() const { return static_cast<int>(FImages.size()); }
  // Raises std::out_of_range outside the records.
  Timapag& GetImapag(int index) const { return *FImages.at(index); }
  // The photos that stand upright as they will be shown; square and unmeasured ones never do.
  int GetPortraitCount() const;

 private:
  std::vector<std::unique_ptr<Timapag>> FImages;
  int FPageIndex;
};

}  // namespace album
