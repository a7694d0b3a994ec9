#pragma once

#include <filesystem>

namespace album {
class TDocument;
}

namespace shell {

// The album as a PDF file: one PDF page per album page at the page's size, its picture
// rendered at kDpi. The file is replaced only when whole.
class TAlbumPdf {
 public:
  static constexpr float kDpi = 150;

  // Raises platform's file errors when the file cannot be written.
  static void Write(album::TDocument& document, const std::filesystem::path& file);
};

}  // namespace shell
