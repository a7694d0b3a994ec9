/*
 * Gives text editing one place to copy to and paste from: the installed clipboard, or else a
 * buffer in memory.
 */
#include "engine/text/text_clipboard.h"

namespace engine {
namespace {

class TMemoryClipboard : public ITextClipboard {
 public:
  std::string GetText() override { return FText; }
  void SetText(const std::string& text) override { FText = text; }

 private:
  std::string FText;
};

TMemoryClipboard& MemoryClipboard() {
  // Created on first use and kept, so its text survives while another clipboard is installed.
  static TMemoryClipboard clipboard;
  return clipboard;
}

ITextClipboard* gClipboard = nullptr;

}  // namespace

void SetTextClipboard(ITextClipboard* clipboard) { gClipboard = clipboard; }

ITextClipboard& TextClipboard() { return gClipboard ? *gClipboard : MemoryClipboard(); }

}  // namespace engine
