#pragma once

#include <string>

namespace engine {

// The system copy buffer as plain text, for in-place text editing. The program installs one on
// the desktop clipboard; until then (and in tests) a buffer in memory serves.
class ITextClipboard {
 public:
  virtual ~ITextClipboard() = default;
  virtual std::string GetText() = 0;
  virtual void SetText(const std::string& text) = 0;
};

// nullptr restores the buffer in memory. Not owned.
void SetTextClipboard(ITextClipboard* clipboard);
ITextClipboard& TextClipboard();

}  // namespace engine
