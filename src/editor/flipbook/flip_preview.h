#pragma once

#include <filesystem>
#include <string>

#include "editor/flipbook/flip_book_export.h"

namespace album {
class TDocument;
}

namespace editor {

// The work behind the page-flip preview frame: exports the album around the current page into a
// fresh preview folder of the package temporary folder, renders further pages when the viewer
// turns to them, and keeps the document's modified flag and automatic page update while the
// preview is open.
class TFlipPreview {
 public:
  TFlipPreview() = default;
  TFlipPreview(const TFlipPreview&) = delete;
  TFlipPreview& operator=(const TFlipPreview&) = delete;

  // Writes the book opened at the page's left half; false (nothing written) for an album
  // without a cover. Unless keepView, the document's modified flag is saved and its automatic
  // page update switched off until RestoreDocument. Raises what the export raises.
  bool ShowBook(album::TDocument& document, int pageIndex, bool keepView);
  // The viewer shows book page a of "a/b": renders the pages around it that are still
  // placeholders; one that fails is reported and shows blank. Raises when a file cannot be
  // written.
  void PlayerCommand(const std::string& command, const std::string& arguments);
  void RestoreDocument();

  // The folder of the last ShowBook; empty before.
  const std::filesystem::path& PreviewFolder() const { return FPreviewFolder; }
  // "preview" in the folder, or when that cannot be deleted the first "preview_" + n that is
  // not there or can be deleted. Raises EFlipBookError when none can.
  static std::filesystem::path ChooseFolder(const std::filesystem::path& tempDir);

  TFlipErrorEvent OnError;
  TFlipProgressEvent OnProgress;

 private:
  album::TDocument* FDocument = nullptr;
  std::filesystem::path FPreviewFolder;
  bool FSavedModified = false;
};

}  // namespace editor
