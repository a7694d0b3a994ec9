#pragma once

#include <filesystem>

namespace album {
class TDocument;
}

namespace editor {

// The inner page on which the background and the border colour are previewed: its own photos
// and texts give way to three sample photos, two stacked on the left half, one on the right.
class TSamplePage {
 public:
  static constexpr int kPage = 2;
  static constexpr float kShare = 0.65f;
  static constexpr const char* kPhotos[] = {"auto1.jpg", "auto2.jpg", "auto3.jpg"};

  // Writes the sample photos into folder and lays page 2 out with them, the document loading;
  // an album without that page is left alone.
  static void Prepare(album::TDocument& document, const std::filesystem::path& folder);
  // The sample photos, written when missing.
  static void WritePhotos(const std::filesystem::path& folder);
};

}  // namespace editor
