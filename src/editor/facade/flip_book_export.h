#pragma once

#include <filesystem>
#include <functional>

namespace album {
class TDocument;
}

namespace editor {

// The page-flip book export the web preview runs for an album that opens with a double cover.
class IFlipBookExport {
 public:
  using TProgress = std::function<void(int position, int total)>;

  virtual ~IFlipBookExport() = default;
  // Writes the page-flip book of the album into folder, pages of the given size in pixels, with
  // every switch of the export on.
  virtual void ExportFlipBook(album::TDocument& document, const std::filesystem::path& folder,
                              int pageWidth, int pageHeight, const TProgress& progress) = 0;
};

}  // namespace editor
