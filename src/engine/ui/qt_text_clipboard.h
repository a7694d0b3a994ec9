#pragma once

#include "engine/text/text_clipboard.h"

namespace engine {

// The desktop's clipboard as the engine's text copy buffer. Needs the Qt application; install it
// with SetTextClipboard once the application exists and remove it before the application goes.
class TQtTextClipboard : public ITextClipboard {
 public:
  std::string GetText() override;
  void SetText(const std::string& text) override;
};

}  // namespace engine
