#pragma once

#include <string>

namespace album {

// A short notice next to the mouse, shown by the window that shows the document.
class IBalloonHint {
 public:
  virtual ~IBalloonHint() = default;
  virtual void Show(const std::string& text, int x, int y, int milliseconds) = 0;
  virtual void Hide() = 0;
};

}  // namespace album
