#pragma once

#include <string>

#include "engine/document/page_canvas.h"
#include "platform/geometry.h"

namespace engine {

// A printing service: a document of sheets, each drawn through a page canvas in device pixels
// whose origin is the top-left corner of the printable area.
class IPrinter {
 public:
  virtual ~IPrinter() = default;
  virtual void BeginDoc(const std::string& title) = 0;
  // Ends the current sheet and starts the next.
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  // Drops a document begun but not ended (after a failure).
  virtual void Abort() = 0;
  // The whole sheet and the printable area's offset on it, in device pixels.
  virtual platform::TPoint PhysicalSize() const = 0;
  virtual platform::TPoint PhysicalOffset() const = 0;
  // Device pixels per inch.
  virtual int Resolution() const = 0;
  // The current sheet; valid between BeginDoc and EndDoc.
  virtual IPageCanvas& Canvas() = 0;
};

}  // namespace engine
