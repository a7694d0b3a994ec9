#pragma once

#include <string>

namespace editor {

// The advice on text sizes that a change of font size in an album with a cover brings up; it
// stays silent while on screen, once ticked away in this run, or with the alerts switched off.
class ITextSizeAdvice {
 public:
  virtual ~ITextSizeAdvice() = default;
  virtual void ShowAdvice() = 0;
};

// The advice's text, Spanish in every language.
std::string TextSizeAdviceText();

}  // namespace editor
