#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap32.h"

namespace album {
class TDocument;
}
namespace engine {
class TdtpDocument;
class TdtpPage;
}  // namespace engine

namespace editor {

// The pages of an album as a list of thumbnails, one picture per page (picture i shows page i),
// for a view that owns no items of its own: the view shows ItemCount() items and asks for their
// captions and pictures. A click goes to the focused page; a drag inside the list moves a page
// where CanMovePage allows it.
//
//   TListViewPages pages;
//   pages.SetDocument(&document);
//   pages.RefreshThumbnails(0, {});
class TListViewPages {
 public:
  // (index, last index) while pictures are filled.
  using TProgressEvent = std::function<void(int index, int last)>;

  struct TImage {
    platform::TBitmap32 Bitmap;
    bool Placeholder = false;  // shown with a "?" until the page's thumbnail comes
  };

  TListViewPages() = default;
  TListViewPages(const TListViewPages&) = delete;
  TListViewPages& operator=(const TListViewPages&) = delete;
  ~TListViewPages();

  album::TDocument* Document() const { return FDocument; }
  // Hooks the document's page-changed and document-changed events; the same document again
  // changes nothing, nullptr forgets it and its pictures.
  void SetDocument(album::TDocument* document);

  void ClearImages() { FImages.clear(); }
  // Renders pages 0 .. lastPage (all when 0 or beyond the last) without telling the editor of
  // the page switches it makes.
  void RefreshThumbnails(int lastPage, const TProgressEvent& progress);
  // Takes the pages' pictures from the saved JPEG files of a project ("TAPA.jpg", "Página 1.jpg",
  // "#001@1.jpg"); a file that does not decode leaves the page's own thumbnail.
  void LoadThumbnailsFromFolder(const std::filesystem::path& folder,
                                const TProgressEvent& progress);
  void CopyImagesFrom(const TListViewPages& other, const TProgressEvent& progress);

  // Whether the page at from may move to to (-1: no target yet).
  bool CanMovePage(int from, int to) const;

  void StartDrag();
  // Whether the dragged page may land on the target item (-1: none); nullopt when there is
  // nothing to decide (no document or no pages), so the view keeps its own answer.
  std::optional<bool> DragOver(bool fromThisList, int target) const;
  void Drop(bool fromThisList, int target);
  int DragStartIndex() const { return FDragStartIndex; }

  int ItemCount() const { return FItemCount; }
  std::string ItemCaption(int index) const;
  const TImage* Image(int index) const;
  int ImageCount() const { return static_cast<int>(FImages.size()); }
  int ImageWidth() const { return FImageWidth; }
  int ImageHeight() const { return FImageHeight; }

  int FocusedIndex() const { return FFocusedIndex; }
  // Focuses the item and goes to its page.
  void Click(int index);
  // Focuses the item of a page the document went to, without going there again.
  void Select(int index);
  void EditCaption(int index, const std::string& text);

  bool Active() const { return FActive; }
  void SetActive(bool value) { FActive = value; }
  bool ViewEnabled() const { return FViewEnabled; }
  void EnableView() { SetViewEnabled(true); }
  void DisableView() { SetViewEnabled(false); }

  void PageThumbnailChanged(engine::TdtpDocument* document, engine::TdtpPage* page);

  // The view repaints when told.
  std::function<void()> OnRepaint;

 private:
  album::TDocument& RequireDocument() const;
  void ResetImages();
  void TakeImageSize();
  void AddScaled(const platform::TBitmap32& thumbnail);
  // The thumbnail (nullptr: none, a black picture) at the list's picture size into the image,
  // in the memory the image holds.
  void ScaleInto(TImage& image, const platform::TBitmap32* thumbnail) const;
  void RenderPages(int last, const TProgressEvent& progress);
  bool PageQualifies(int index) const;
  void GoToFocusedPage();
  void SyncItemCount();
  void SetViewEnabled(bool value);
  void Repaint() const;

  std::shared_ptr<TListViewPages*> FSelf = std::make_shared<TListViewPages*>(this);
  album::TDocument* FDocument = nullptr;
  std::vector<TImage> FImages;
  int FImageWidth = 0;
  int FImageHeight = 0;
  int FItemCount = 0;
  int FFocusedIndex = -1;
  int FDragStartIndex = -1;
  bool FActive = true;
  bool FViewEnabled = true;
};

}  // namespace editor
