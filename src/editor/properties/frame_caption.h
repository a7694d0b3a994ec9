#pragma once

#include <functional>
#include <string>

namespace editor {

// An undo caption of the property frame: its translation key and its Spanish text.
struct TFrameCaption {
  const char* Key;
  const char* Spanish;
};

// The caption's text in the user's language; the Spanish text where no translation is given.
using TCaptionText = std::function<std::string(const TFrameCaption& caption)>;

inline std::string SpanishCaption(const TFrameCaption& caption) { return caption.Spanish; }

}  // namespace editor
