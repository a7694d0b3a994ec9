#pragma once

#include <string>

#include "foundation/util/web_browser.h"

namespace foundation {

// The desktop's default browser through Qt; no shell command is run.
class TDesktopWebBrowser : public IWebBrowser {
 public:
  bool OpenUrl(const std::string& url) override;
};

}  // namespace foundation
