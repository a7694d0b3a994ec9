// TDocument: construction and destruction, and the accepted effects.
#include "album/document/document.h"

#include <algorithm>

#include "album/effects/effect_class_names.h"
#include "album/interaction/property_editor.h"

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

}  // namespace album
