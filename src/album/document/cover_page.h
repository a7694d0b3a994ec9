#pragma once

namespace album {

// Marks the covers among the pages: a page is a cover exactly when it answers this.
class ICoverPage {
 public:
  virtual ~ICoverPage() = default;
  // The cover's sides: 2 for the wrap-around cover, 1 for a single cover.
  virtual int GetCoverSideCount() const = 0;
  virtual int GetCoverPagesNeeded() const = 0;
};

}  // namespace album
