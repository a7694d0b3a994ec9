/*
 * Turns failures met while an album is read or rendered into message boxes, and changes the album
 * where it cannot stay as it is. Bind connects the effect and image callbacks to the private
 * handlers and must come before the first rendering. An effect failure sets FEffectFailed, which
 * stays set until the next Bind, so the owner can ask for it once the pages are drawn.
 * RemoveBrokenResources is a separate pass that the owner starts itself.
 */
#include "editor/window/document_load_notices.h"

#include <utility>

#include "album/document/document.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effect_editor_context.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/editor_window_view.h"

namespace editor {

namespace {

constexpr const char* kCrLf = "\r\n";

}  // namespace

TDocumentLoadNotices::TDocumentLoadNotices(IEditorPrompts& prompts, IEditorWindowView& view,
                                           TTexts texts)
    : FPrompts(prompts), FView(view), FTexts(std::move(texts)) {}

// The context set in Bind captures this object and is not held by it, so it has to be cleared
// before the object goes.
TDocumentLoadNotices::~TDocumentLoadNotices() { album::SetEffectEditorContext(nullptr); }

void TDocumentLoadNotices::Bind(album::TDocument& document) {
  // A failure in an earlier album must not mark the next one as modified.
  FEffectFailed = false;
  album::SetEffectEditorContext([this](album::TEffect& effect) { EffectError(effect); });
  document.OnImageReadRetry = [this](bool& giveUp) { ImageReadRetry(giveUp); };
  document.OnImageReadFailure = [this](const std::string& file) { ImageReadFailure(file); };
}

// The returned handler captures this object and must not be called after its end.
persist::TPersists::TErrorEvent TDocumentLoadNotices::LoadErrorHandler() {
  return [this](bool& fail) {
    FPrompts.ShowError(FTexts("IDS_42"));
    fail = false;
  };
}

// A mask that cannot be read is switched off, which changes the album; other effects stay as
// they are stored.
void TDocumentLoadNotices::EffectError(album::TEffect& effect) {
  if (auto* mask = dynamic_cast<album::TAlphaMask*>(&effect)) {
    FPrompts.ShowError(FTexts("IDS_31"));
    mask->SetActive(0);
    if (album::TDocument* document = effect.Album()) document->SetModified(true);
  } else {
    FPrompts.ShowError(FTexts("IDS_32"));
  }
  // Both branches end here: the flag is raised for any effect, although only a mask changes the
  // album on the spot.
  FView.ProcessMessages();
  FEffectFailed = true;
}

void TDocumentLoadNotices::ImageReadRetry(bool& giveUp) {
  // The question is whether to try again, so the answer is inverted: Yes gives giveUp = false.
  giveUp = !FPrompts.AskAfterError(FTexts("IDS_28") + kCrLf + FTexts("IDS_29"));
}

void TDocumentLoadNotices::ImageReadFailure(const std::string& file) {
  FPrompts.ShowError(FTexts("IDS_30") + file);
}

void TDocumentLoadNotices::RemoveBrokenResources(album::TDocument& document) {
  for (int i = 0; i < document.GetPageCount(); ++i) {
    album::TPage& page = *document.GetPage(i);
    // Counting down keeps the indexes still to be visited valid after a deletion: of shapes 0 to
    // 4, removing 2 leaves 1 and 0 in place.
    for (int j = page.GetShapeCount() - 1; j >= 0; --j) {
      engine::TdtpShape* shape = page.GetShapes(j);
      std::string notice;
      // An empty file name is what marks a clipart or vector shape as broken. An empty notice
      // afterwards means that the shape stays.
      if (const auto* clipart = dynamic_cast<album::TClipartShape*>(shape);
          clipart && clipart->GetFileName().empty())
        notice = FTexts("IDS_38") + page.GetPageLabel() + kCrLf + FTexts("IDS_39");
      else if (const auto* forma = dynamic_cast<album::TFormaShape*>(shape);
               forma && forma->GetFileName().empty())
        notice = FTexts("IDS_40") + page.GetPageLabel() + kCrLf + FTexts("IDS_41");
      if (notice.empty()) continue;
      FPrompts.ShowInformation(notice);
      page.DeleteShape(j);
      FView.ProcessMessages();
    }
  }
}

}  // namespace editor
