#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "persist/persists.h"

namespace album {
class TDocument;
class TEffect;
}  // namespace album

namespace editor {

class IEditorPrompts;
class IEditorWindowView;

// What the editor window tells the user about an album it opens: an effect whose picture cannot
// be read, a photo that cannot be read (asked whether to try again), a saved project's load
// errors, and the broken cliparts and vector shapes it takes off the pages. An effect that
// failed makes the album start as modified, so that saving it keeps what the user saw.
//
//   TDocumentLoadNotices notices(prompts, view, texts);
//   notices.Bind(document);
//   if (notices.EffectFailed()) document.SetModified(true);
class TDocumentLoadNotices {
 public:
  using TTexts = std::function<std::string(std::string_view key)>;

  TDocumentLoadNotices(IEditorPrompts& prompts, IEditorWindowView& view, TTexts texts);
  // The effect editors report to no one once the window is gone.
  ~TDocumentLoadNotices();
  TDocumentLoadNotices(const TDocumentLoadNotices&) = delete;
  TDocumentLoadNotices& operator=(const TDocumentLoadNotices&) = delete;

  // Makes the window the effect editors' context and the album's image-read handler; no effect
  // has failed yet.
  void Bind(album::TDocument& document);
  bool EffectFailed() const { return FEffectFailed; }
  // A saved project's load errors: each is reported and the load goes on.
  persist::TPersists::TErrorEvent LoadErrorHandler();
  // Cliparts and vector shapes without a file, each page's last to first, each removed with a
  // notice.
  void RemoveBrokenResources(album::TDocument& document);

 private:
  void EffectError(album::TEffect& effect);
  void ImageReadRetry(bool& giveUp);
  void ImageReadFailure(const std::string& file);

  IEditorPrompts& FPrompts;
  IEditorWindowView& FView;
  TTexts FTexts;
  bool FEffectFailed = false;
};

}  // namespace editor
