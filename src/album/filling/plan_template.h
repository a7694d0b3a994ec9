#pragma once

#include <string>
#include <vector>

#include "platform/geometry.h"

namespace album {

class TBitmapShape;
class TPage;

// A page template the editor chooses for a plan (the page-template drag object of the
// browsers); the persistence layer behind it reads the template into the page.
class IPlanTemplate {
 public:
  virtual ~IPlanTemplate() = default;
  // The template's package file.
  virtual std::string FileName() const = 0;
  // The thumbnail file the drag object works from.
  virtual void SetThumbnailFile(const std::string& file) = 0;
  virtual void SetDropPosition(platform::TPoint position) = 0;
  // Fills the page (its first side or the whole page) from the template; its photo frames come
  // back in frames, in the template's order.
  virtual void ApplyToPage(TPage& page, bool firstSide, std::vector<TBitmapShape*>& frames) = 0;
  // Applies the template as a drop on the document's current page at the drop position.
  virtual void ApplyAsDrop() = 0;
};

}  // namespace album
