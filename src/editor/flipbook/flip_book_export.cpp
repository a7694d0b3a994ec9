/*
 * Builds a page-flip book from an album in one pass: cover first, then the inner pages, then the
 * configuration, all collected in a TSafeFolder that takes effect at Commit. One TFlipPageImages
 * serves the whole run and passes its files to that folder. The pages' preview flags record which
 * images are real and are set after the commit.
 */
#include "editor/flipbook/flip_book_export.h"

#include <vector>

#include "album/document/document.h"
#include "editor/flipbook/flip_book_config.h"
#include "editor/flipbook/flip_book_size.h"
#include "editor/flipbook/flip_page_images.h"
#include "editor/flipbook/flip_render_window.h"
#include "platform/safe_folder.h"

namespace editor {

namespace {

void ClearPreviewFlags(album::TDocument& document) {
  for (int i = 0; i < document.GetPageCount(); ++i) document.GetPage(i)->SetPreviewRendered(false);
}

}  // namespace

bool ExportFlipBook(album::TDocument& document, const std::filesystem::path& folder,
                    const TFlipBookOptions& options, const TFlipErrorEvent& onError,
                    const TFlipProgressEvent& onProgress) {
  // Cleared first, so that after a failed export no page counts as rendered.
  ClearPreviewFlags(document);
  const int pageCount = document.GetPageCount();
  if (pageCount == 0 || !document.GetPage(0)->IsCover()) return false;

  platform::TSafeFolder book(folder);
  TFlipPageImages images(
      document,
      [&book](const std::string& name, std::string_view bytes) { book.WriteFile(name, bytes); },
      options.UseThumbnails);
  album::TPage& cover = *document.GetPage(0);
  images.WriteCover(images.PageImageOrBlank(cover, onError), cover.IsSinglePage());
  std::vector<bool> rendered(pageCount, false);
  for (int i = 1; i < pageCount; ++i) {
    if (onProgress) onProgress(i * 100 / pageCount);
    rendered[i] =
        options.AllPages || TFlipRenderWindow::Contains(i, options.CurrentPage, pageCount);
    // Pages outside the window still need both BODY files, since the configuration lists them; a
    // 10 x 10 blank gives two halves of 5 x 10.
    images.WriteBody(i, rendered[i] ? images.PageImage(*document.GetPage(i))
                                    : images.Blank(TFlipPageImages::kPlaceholderSide));
  }
  const TFlipBookConfig config{options.Width, options.Height, options.FirstPage,
                               TFlipBookConfig::PageFilesOf(pageCount)};
  book.WriteFile(TFlipBookConfig::kFileName, config.ToText());
  book.Commit();
  for (int i = 1; i < pageCount; ++i) document.GetPage(i)->SetPreviewRendered(rendered[i]);
  return true;
}

bool ExportWebFlipBook(album::TDocument& document, const std::filesystem::path& folder,
                       const TFlipProgressEvent& onProgress) {
  const TFlipBookSize size = TFlipBookSize::ForWeb();
  const TFlipBookOptions options{size.Width, size.Height, true, 1, 1, true};
  // Without an error handler a cover that has no thumbnail turns blank silently, while such an
  // inner page raises.
  return ExportFlipBook(document, folder, options, nullptr, onProgress);
}

}  // namespace editor
