#pragma once

#include <string>

namespace foundation {

// The desktop's web browser; the window program installs one (TUtil::SetWebBrowser).
class IWebBrowser {
 public:
  virtual ~IWebBrowser() = default;
  // Shows the page; false when the desktop could not open it.
  virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace foundation
