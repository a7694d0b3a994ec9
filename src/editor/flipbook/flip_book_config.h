#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// "config.xml" of a page-flip book folder: the book's size, the page it opens at (1-based, 0 for
// the front cover too) and
// its page images in reading order: the front cover, the inner halves, the back cover.
struct TFlipBookConfig {
  static constexpr const char* kFileName = "config.xml";

  int Width = 0;
  int Height = 0;
  int FirstPage = 1;
  std::vector<std::string> Pages;

  // The image of half k of the inner pages: "BODY_" + k + ".jpg".
  static std::string BodyFile(int k);
  // The images of an album of pageCount pages whose page 0 is the cover: "COVER_0.jpg",
  // "BODY_0.jpg" .. "BODY_(2 pageCount - 3).jpg", "COVER_1.jpg".
  static std::vector<std::string> PageFilesOf(int pageCount);

  // The file's text: one element a line, each ended by CR LF, no XML declaration.
  std::string ToText() const;
  // Raises EFlipBookError for text that is no book, a size that is not positive, or a page that
  // is not a plain file name of the folder.
  static TFlipBookConfig Parse(std::string_view text);
  static TFlipBookConfig Load(const std::filesystem::path& folder);
};

}  // namespace editor
