#pragma once

#include <string>
#include <vector>

#include "engine/text/dtp_text_shape.h"

namespace engine {

// A multi-line text: broken into lines at line breaks (and wrapped to the width with WordWrap),
// its lines also offered as a list. Resizing re-lays the text out; it never scales the font.
class TdtpMemoShape : public TdtpTextShape {
 public:
  static constexpr const char* kClassName = "TdtpMemoShape";

  TdtpMemoShape();
  const char* ClassName() const override { return kClassName; }

  // The text split at CR LF, CR and LF.
  const std::vector<std::string>& Lines() const { return FLines; }
  // The lines joined by CR LF (no break after the last), through SetText: one undo entry.
  void SetLines(const std::vector<std::string>& lines);

  void SetText(const std::string& value) override;
  // Enter goes to the editor (a new line); Tab, Execute and F2 accept, Escape cancels.
  void KeyDown(uint16_t key, TShiftState shift) override;
  void LoadFromXml(pugi::xml_node node) override;

  static std::vector<std::string> SplitLines(const std::string& text);
  static std::string JoinLines(const std::vector<std::string>& lines);

 private:
  std::vector<std::string> FLines;
};

}  // namespace engine
