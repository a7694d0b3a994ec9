#pragma once

namespace packages {

// A logical (printed) page of a physical album page, as the template index sees it: the album
// model implements it; only the editable flag is read here.
class TLogicPage {
 public:
  virtual ~TLogicPage() = default;
  virtual bool Editable() const = 0;
};

}  // namespace packages
