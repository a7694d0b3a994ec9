#pragma once

#include "engine/document/dtp_document.h"

namespace editor {

// How a document renders on screen, kept while a composition wizard renders it faster and put
// back when the wizard ends.
class TDocumentViewSettings {
 public:
  explicit TDocumentViewSettings(engine::TdtpDocument& document);

  // The resolution and the screen scale together, as the wizards lower them.
  static void SetRenderScale(engine::TdtpDocument& document, float value);
  void Restore() const;

 private:
  engine::TdtpDocument& FDocument;
  float FRenderDpm;
  float FScale;
  int FThumbnailWidth;
  int FThumbnailHeight;
  // Printing and the saved album use it too, so a wizard's nearest-neighbour must not outlive
  // it.
  engine::TStretchFilter FQuality;
};

}  // namespace editor
