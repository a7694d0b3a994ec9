/*
 * Pins the advice text by its line count and chosen lines, including the leading empty line and a
 * trailing blank.
 */
#include "editor/properties/text_size_advice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace editor {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops the line feed but would keep a carriage return, and a final line feed adds no
  // extra empty line to the count.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(TextSizeAdvice, SeventeenLinesStartingWithAnEmptyOne) {
  const std::vector<std::string> lines = Lines(TextSizeAdviceText());
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Para que tus textos no se vean desproporcionados, te ")
      << "the trailing blank stays";
  EXPECT_EQ(lines[6], "De 18 a 24 puntos para títulos");
  EXPECT_EQ(lines[16], "para leerse o, incluso, quedar recortados.");
  EXPECT_EQ(TextSizeAdviceText().find('\r'), std::string::npos);
}

}  // namespace
}  // namespace editor
