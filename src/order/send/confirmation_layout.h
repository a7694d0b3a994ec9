#pragma once

#include <string>

namespace order {

// Where the purchase confirmation puts its warnings and how tall it grows: the warnings label
// sits below the preview advice when that is shown, is 345 pixels wide and as tall as its text,
// and the window ends 125 pixels below it.
struct TConfirmationLayout {
  static constexpr int kLabelWidth = 345;
  static constexpr int kTopWithAdvice = 156;
  static constexpr int kTopWithoutAdvice = 24;
  static constexpr int kBelowLabel = 125;

  static int LabelTop(bool showPreview) { return showPreview ? kTopWithAdvice : kTopWithoutAdvice; }
  static int WindowHeight(int labelTop, int labelHeight) {
    return labelTop + labelHeight + kBelowLabel;
  }
  // Warning 1, an empty line, warning 2.
  static std::string WarningsText(const std::string& first, const std::string& second) {
    return first + "\r\n\r\n" + second;
  }
  // Nothing to confirm: the order goes on without the window.
  static bool NeedsWindow(const std::string& first, const std::string& second, bool showPreview) {
    return showPreview || !first.empty() || !second.empty();
  }
};

}  // namespace order
