#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace album {
class TDocument;
}

namespace editor {

// How a book is exported: its size in the viewer, which pages are rendered and where it opens.
struct TFlipBookOptions {
  int Width = 0;
  int Height = 0;
  // Every page; otherwise those of the render window around CurrentPage (TFlipRenderWindow).
  bool AllPages = false;
  int CurrentPage = 1;
  // The book page the viewer opens at, 1 the front cover.
  int FirstPage = 1;
  // Each page's thumbnail instead of its 60 dpi rendering.
  bool UseThumbnails = false;
};

// The message of a failure that the export survives (the cover's rendering).
using TFlipErrorEvent = std::function<void(const std::string& message)>;
// Before each inner page i of P pages: i x 100 div P.
using TFlipProgressEvent = std::function<void(int percent)>;

// Writes the album whose page 0 is its cover as a page-flip book folder: "COVER_0.jpg" (the
// front cover), "BODY_0.jpg" .. (the inner pages' halves), "COVER_1.jpg" (the back cover) and
// "config.xml" listing them in that order; a single cover is the front cover whole with a white
// back. The folder is replaced whole, and only by a complete
// book: any failure leaves the old folder as it was. Sets each page's preview-rendered flag when
// its images are rendered ones. An album without a cover gives false and writes nothing. A
// cover that cannot be rendered is reported through onError and shows blank; an inner page that
// cannot be rendered, or a file that cannot be written, raises.
bool ExportFlipBook(album::TDocument& document, const std::filesystem::path& folder,
                    const TFlipBookOptions& options, const TFlipErrorEvent& onError,
                    const TFlipProgressEvent& onProgress);

// The book folder of the web preview: 300 x 200, every page from its thumbnail, opening at the
// front cover.
bool ExportWebFlipBook(album::TDocument& document, const std::filesystem::path& folder,
                       const TFlipProgressEvent& onProgress);

}  // namespace editor
