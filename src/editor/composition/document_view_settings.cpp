/*
 * Captures a document's rendering settings at construction and writes them back on Restore. It
 * must be built before SetRenderScale or other changes, and Restore must be called explicitly
 * while the document still exists, since destruction restores nothing.
 */
#include "editor/composition/document_view_settings.h"

namespace editor {

TDocumentViewSettings::TDocumentViewSettings(engine::TdtpDocument& document)
    : FDocument(document),
      FRenderDpm(document.RenderDpm()),
      FScale(document.Scale()),
      FThumbnailWidth(document.ThumbnailWidth()),
      FThumbnailHeight(document.ThumbnailHeight()),
      FQuality(document.Quality()) {}

void TDocumentViewSettings::SetRenderScale(engine::TdtpDocument& document, float value) {
  document.SetRenderDpm(value);
  document.SetScale(value);
}

void TDocumentViewSettings::Restore() const {
  FDocument.SetThumbnailWidth(FThumbnailWidth);
  FDocument.SetThumbnailHeight(FThumbnailHeight);
  FDocument.SetRenderDpm(FRenderDpm);
  FDocument.SetScale(FScale);
  FDocument.SetQuality(FQuality);
}

}  // namespace editor
