// TDocument: construction and destruction, the accepted effects and the working folder.
#include "album/document/document.h"

#include <algorithm>
#include <system_error>

#include "album/effects/effect_class_names.h"
#include "album/interaction/property_editor.h"
#include "foundation/util/folder_helpers.h"
#include "packages/package.h"

namespace album {

TDocument::TDocument() {
  SetColor(kControlColor);
  // A new album has no pages: the engine starts with one.
  DeletePage(0);
  SetFontEmbedding(true);
  SetPopupMenu(nullptr);
  SetRenderAtScreenRes(true);
  SetThumbnailWidth(kThumbnailWidth);
  SetThumbnailHeight(kThumbnailHeight);
  FSavedZoom = ZoomPercent();
  RegisterEffectClasses({kAlbumEffectClasses.begin(), kAlbumEffectClasses.end()});
  OnSelectionChanged = [this](engine::TdtpDocument*) { SelectionToEditor(); };
}

TDocument::~TDocument() {
  OnPageChange = nullptr;
  OnPagesChanged = nullptr;
  if (FCurrentEditor) FCurrentEditor->SetActive(false);
  if (FOwnsWorkFolder) {
    try {
      DeleteWorkFolder();
    } catch (const std::exception&) {
      // A folder that stays is found and reused or cleaned by the next album.
    }
  }
}

void TDocument::RegisterEffectClasses(const std::vector<std::string>& classNames) {
  FEffectClasses.insert(FEffectClasses.end(), classNames.begin(), classNames.end());
}

bool TDocument::IsEffectClassRegistered(const std::string& className) const {
  return std::ranges::find(FEffectClasses, className) != FEffectClasses.end();
}

bool TDocument::DeleteWorkFolder() {
  namespace fs = std::filesystem;
  if (FWorkFolder.empty()) return false;
  std::error_code error;
  // The folder itself must not be a link: the tree it points at is not the album's.
  if (!fs::is_directory(fs::symlink_status(FWorkFolder, error))) return false;
  const fs::path root = fs::weakly_canonical(packages::TPackage::GetTempDir(), error);
  const fs::path folder = fs::weakly_canonical(FWorkFolder, error);
  if (error || root.empty() || folder == root) return false;
  const fs::path inside = folder.lexically_relative(root);
  if (inside.empty() || *inside.begin() == "..") return false;
  return foundation::ForceDeleteFolder(FWorkFolder);
}

}  // namespace album
