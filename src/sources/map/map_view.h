#pragma once

#include <string>

#include "platform/bitmap32.h"

namespace sources {

// The web view the map window draws its page in; the window layer's is Qt WebEngine.
class IMapView {
 public:
  virtual ~IMapView() = default;
  // Replaces the document with the page; baseAddress is where its relative addresses start.
  virtual void WriteHtml(const std::string& html, const std::string& baseAddress) = 0;
  virtual void RunJavaScript(const std::string& code) = 0;
  // What the view shows now, at its pixel size; false when it shows no document.
  virtual bool Grab(platform::TBitmap32& picture) = 0;
};

}  // namespace sources
