/*
 * Keeps a list of lines in step with a multi-line text: each path that changes the text here ends
 * by splitting Text() again into FLines.
 */
#include "engine/text/dtp_memo_shape.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/text/dtp_line_edit.h"

namespace engine {

TdtpMemoShape::TdtpMemoShape() {
  SetMultiLine(true);
  SetScaleFontOnResize(false);
}

std::vector<std::string> TdtpMemoShape::SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t p = 0;
  // A break ends a line but starts none at the end of the text: "a\r\n\r\nb\n" gives "a", "" and
  // "b".
  while (p < text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", p), text.size());
    lines.push_back(text.substr(p, end - p));
    p = end;
    if (p < text.size() && text[p] == '\r') ++p;
    if (p < text.size() && text[p] == '\n') ++p;
  }
  return lines;
}

std::string TdtpMemoShape::JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

void TdtpMemoShape::SetLines(const std::vector<std::string>& lines) { SetText(JoinLines(lines)); }

void TdtpMemoShape::SetText(const std::string& value) {
  TdtpTextShape::SetText(value);
  // Split from Text(), not from value, because StoreText passes the text through UTF-16 first.
  FLines = SplitLines(Text());
}

// Enter starts a new line here instead of accepting the edit.
void TdtpMemoShape::KeyDown(uint16_t key, TShiftState shift) {
  if (key == vkReturn && LineEdit())
    LineEdit()->KeyDown(key, shift);
  else
    TdtpTextShape::KeyDown(key, shift);
}

void TdtpMemoShape::LoadFromXml(pugi::xml_node node) {
  TdtpTextShape::LoadFromXml(node);
  // TdtpTextBaseShape loads through StoreText, which bypasses SetText, so the list is rebuilt
  // here.
  FLines = SplitLines(Text());
}

}  // namespace engine
