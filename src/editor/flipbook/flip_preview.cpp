#include "editor/flipbook/flip_preview.h"

#include "album/document/document.h"
#include "editor/flipbook/flip_book_error.h"
#include "editor/flipbook/flip_book_size.h"
#include "editor/flipbook/flip_page_images.h"
#include "editor/flipbook/flip_render_window.h"
#include "engine/document/control_input.h"
#include "foundation/util/folder_helpers.h"
#include "packages/package.h"
#include "platform/safe_file.h"

namespace editor {

namespace {

constexpr int kMaxNumberedFolders = 100;

// True when nothing is at the path any more.
bool Cleared(const std::filesystem::path& folder) {
  try {
    foundation::ForceDeleteFolder(folder);
  } catch (const foundation::EFileOperation&) {
    // A folder held by another program: the caller takes the next name.
  }
  std::error_code error;
  return !std::filesystem::exists(std::filesystem::symlink_status(folder, error));
}

// The book opened, in document units: a cover spread shows it whole. A single cover is one page
// of the book, and the book's pages are the halves of the inner spreads.
TFlipBookSize OpenBookSize(const album::TDocument& document) {
  const album::TPage& cover = *document.GetPage(0);
  if (!cover.IsSinglePage()) return TFlipBookSize::ForPreview(cover.DocWidth(), cover.DocHeight());
  if (const album::TPage* spread = document.GetPage(1))
    return TFlipBookSize::ForPreview(spread->DocWidth(), spread->DocHeight());
  return TFlipBookSize::ForPreview(2 * cover.DocWidth(), cover.DocHeight());
}

}  // namespace

std::filesystem::path TFlipPreview::ChooseFolder(const std::filesystem::path& tempDir) {
  if (Cleared(tempDir / "preview")) return tempDir / "preview";
  for (int n = 0; n < kMaxNumberedFolders; ++n) {
    const std::filesystem::path folder = tempDir / ("preview_" + std::to_string(n));
    if (Cleared(folder)) return folder;
  }
  throw EFlipBookError("no preview folder can be made in " + tempDir.string());
}

bool TFlipPreview::ShowBook(album::TDocument& document, int pageIndex, bool keepView) {
  FDocument = &document;
  if (!keepView) {
    FSavedModified = document.Modified();
    document.SetAutoPageUpdate(false);
  }
  if (document.GetPageCount() == 0) return false;
  const TFlipBookSize size = OpenBookSize(document);
  FPreviewFolder = ChooseFolder(packages::TPackage::GetTempDir());
  const TFlipBookOptions options{size.Width, size.Height, false, pageIndex, 2 * pageIndex, false};
  return ExportFlipBook(document, FPreviewFolder, options, OnError, OnProgress);
}

void TFlipPreview::PlayerCommand(const std::string& /*command*/, const std::string& arguments) {
  if (FDocument == nullptr || FPreviewFolder.empty()) return;
  // Each page replaces its placeholder in the book the viewer shows, file by file.
  const std::filesystem::path folder = FPreviewFolder;
  TFlipPageImages images(
      *FDocument,
      [&folder](const std::string& name, std::string_view bytes) {
        platform::SafeSaveFile(folder / name, bytes);
      },
      false);
  const TFlipRenderWindow::TRange range = TFlipRenderWindow::AroundBookPage(
      TFlipRenderWindow::BookPageOf(arguments), FDocument->GetPageCount());
  for (int i = range.First; i <= range.Last; ++i) {
    album::TPage& page = *FDocument->GetPage(i);
    if (page.PreviewRendered()) continue;
    images.WriteBody(i, images.PageImageOrBlank(page, OnError));
    page.SetPreviewRendered(true);
  }
  FDocument->UpdateCursor(engine::crDefault);
}

void TFlipPreview::RestoreDocument() {
  if (FDocument == nullptr) return;
  FDocument->SetModified(FSavedModified);
  FDocument->SetAutoPageUpdate(true);
}

}  // namespace editor
