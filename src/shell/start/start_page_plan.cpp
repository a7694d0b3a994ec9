/*
 * Works out which edition buttons the start page shows and how large its logo is. The buttons are
 * first chosen by edition and then narrowed to the languages the language file carries; the logo
 * is fitted into a box taken from the parent's size.
 */
#include "shell/start/start_page_plan.h"

#include "foundation/lang/translated_windows.h"

#include "platform/delphi_math.h"

namespace shell {

namespace {

int Scaled(int value, int numerator, int denominator) {
  // The product is formed in double, so large sizes cannot overflow int and the fraction survives
  // until the rounding.
  return int(platform::DelphiRound(double(value) * numerator / denominator));
}

}  // namespace

TEditionButtons TStartPagePlan::ButtonsForEdition(const std::string& edition) {
  const bool quirn = edition == "QUIRN";
  const bool bilingual = quirn || edition == "TOVEL";
  return {bilingual, bilingual, quirn, quirn};
}

TEditionButtons TStartPagePlan::OnlyCarriedLanguages(TEditionButtons buttons,
                                                     const foundation::TLangFile* file) {
  const auto carried = [file](int language) {
    return file != nullptr && file->Carries(language, foundation::TranslatedWindows());
  };
  buttons.Catalan = buttons.Catalan && carried(kCatalan);
  buttons.Portuguese = buttons.Portuguese && carried(kPortuguese);
  // This has to follow the two lines above, since it depends on their narrowed results.
  buttons.Spanish = buttons.Spanish && (buttons.Catalan || buttons.Portuguese);
  return buttons;
}

TFitSize TStartPagePlan::FitLogo(TFitSize box, TFitSize picture) {
  // Both sizes serve as divisors below.
  if (picture.Width <= 0 || picture.Height <= 0) throw ELogoError("load logo error");
  TFitSize fitted;
  // The longer side is fitted first and the other side is checked afterwards. A 300x200 picture in
  // a 200x100 box first becomes 200x133, which is too high, and then 150x100.
  if (picture.Width > picture.Height) {
    fitted = {box.Width, Scaled(box.Width, picture.Height, picture.Width)};
    if (fitted.Height > box.Height)
      fitted = {Scaled(box.Height, picture.Width, picture.Height), box.Height};
  } else {
    fitted = {Scaled(box.Height, picture.Width, picture.Height), box.Height};
    if (fitted.Width > box.Width)
      fitted = {box.Width, Scaled(box.Width, picture.Height, picture.Width)};
  }
  return fitted;
}

TFitSize TStartPagePlan::LogoBox(TFitSize parent) {
  return {Scaled(parent.Width, 7, 10), Scaled(parent.Height, 7, 10)};
}

}  // namespace shell
