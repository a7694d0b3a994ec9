#pragma once

#include <stdexcept>
#include <string>

#include "foundation/lang/lang_file.h"

namespace shell {

// A logo picture that cannot be shown (no width or height).
class ELogoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Which of the start page's edition buttons show.
struct TEditionButtons {
  bool Spanish = false;
  bool Catalan = false;
  bool Portuguese = false;
  bool Brand = false;  // "Ir a Memvia"
};

struct TFitSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TFitSize&) const = default;
};

// The start page's decisions that hold no window.
class TStartPagePlan {
 public:
  // Spanish and Catalan for "QUIRN" and "TOVEL"; Portuguese and the brand site for "QUIRN".
  static TEditionButtons ButtonsForEdition(const std::string& edition);
  // Of those, the language buttons of the languages the installation's language file carries
  // for every translated window of the program (none without a file); Spanish, the windows'
  // own, only beside another one, as alone it would change nothing.
  static TEditionButtons OnlyCarriedLanguages(TEditionButtons buttons,
                                              const foundation::TLangFile* file);
  // The logo's size inside its box, proportions kept; raises ELogoError "load logo error" for a
  // picture without width or height.
  static TFitSize FitLogo(TFitSize box, TFitSize picture);
  // 70 % of the parent's size, rounded.
  static TFitSize LogoBox(TFitSize parent);
  // The user-interface language indexes of the three language buttons.
  static constexpr int kSpanish = 1, kCatalan = 2, kPortuguese = 3;
};

}  // namespace shell
