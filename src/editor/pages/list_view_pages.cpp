/*
 * Keeps one opaque picture per album page for a page list, together with the focused item and the
 * drag in progress. Pictures come from rendering the pages, from a folder of files or from another
 * list; after that the document's page notification replaces them one at a time. Each of these
 * paths ends in SyncItemCount, which matches the item count and focus to the document and asks for
 * a repaint. The list does not own the document, and filling it without one raises EPageListError.
 */
#include "editor/pages/list_view_pages.h"

#include <algorithm>
#include <utility>

#include "album/document/document.h"
#include "album/document/logic_page.h"
#include "album/document/page.h"
#include "editor/pages/page_list_error.h"
#include "foundation/images/image_files.h"
#include "persist/page_thumb_order.h"
#include "platform/name_case.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

// Switches the document's page notifications off for a walk over its pages and back on after
// it, also when the walk fails.
class TQuietPages {
 public:
  // The exchange leaves empty handlers in the document, so page changes during the walk are not
  // reported to their usual listeners, this list included.
  explicit TQuietPages(album::TDocument& document)
      : FDocument(document),
        FPageChange(std::exchange(document.OnPageChange, {})),
        FPagesChanged(std::exchange(document.OnPagesChanged, {})),
        FPageChanged(std::exchange(document.OnPageChanged, {})),
        FCurrent(document.GetCurrentPageIndex()) {}
  ~TQuietPages() {
    // Goes back to the former page while the handlers are still empty, so the return is not
    // reported either. If that page no longer exists, the current page stays where the walk left
    // it.
    if (FDocument.GetPage(FCurrent)) FDocument.SetCurrentPage(FCurrent);
    FDocument.OnPageChange = std::move(FPageChange);
    FDocument.OnPagesChanged = std::move(FPagesChanged);
    FDocument.OnPageChanged = std::move(FPageChanged);
  }
  TQuietPages(const TQuietPages&) = delete;
  TQuietPages& operator=(const TQuietPages&) = delete;

 private:
  album::TDocument& FDocument;
  album::TDocument::TPageChangeEvent FPageChange;
  album::TDocument::TNotifyEvent FPagesChanged;
  engine::TdtpDocument::TPageEvent FPageChanged;
  int FCurrent;
};

// Sets the alpha byte and keeps the colour: 0x00123456 becomes 0xFF123456.
void MakeOpaque(platform::TBitmap32& bitmap) {
  platform::TColor32* bits = bitmap.Bits();
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  for (size_t i = 0; i < count; ++i) bits[i] |= 0xFF000000u;
}

std::vector<fs::path> JpegFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  // With an error code, a folder that cannot be opened gives an empty list instead of raising.
  // Files ending in ".jpeg" are not taken.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string extension = platform::FoldNameCase(entry.path().extension().string());
    if (extension == ".jpg" && entry.is_regular_file(error)) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());  // a fixed start for the stable sort below
  persist::TPageThumbOrder::Sort(files);
  return files;
}

}  // namespace

TListViewPages::~TListViewPages() { SetDocument(nullptr); }

// Binding takes the thumbnail size and hooks the document but makes no pictures; a later refresh,
// load or copy does. Binding the same document again changes nothing, and unbinding drops the
// pictures.
void TListViewPages::SetDocument(album::TDocument* document) {
  if (document == FDocument) return;
  FDocument = document;
  if (!document) {
    ClearImages();
    return;
  }
  FImageWidth = document->ThumbnailWidth();
  FImageHeight = document->ThumbnailHeight();
  // The hooks outlive an unbinding (another list may hook them next); once this list is gone
  // they do nothing.
  const std::weak_ptr<TListViewPages*> self = FSelf;
  document->OnPageChanged = [self](engine::TdtpDocument* sender, engine::TdtpPage* page) {
    if (const auto list = self.lock()) (*list)->PageThumbnailChanged(sender, page);
  };
  document->OnDocumentChanged = [self](engine::TdtpDocument*) {
    if (const auto list = self.lock()) (*list)->GoToFocusedPage();
  };
}

album::TDocument& TListViewPages::RequireDocument() const {
  if (!FDocument) throw EPageListError();
  return *FDocument;
}

// Also serves as the document check for loading and copying: TakeImageSize raises when none is
// bound, by which time the old pictures are already gone.
void TListViewPages::ResetImages() {
  ClearImages();
  TakeImageSize();
}

void TListViewPages::TakeImageSize() {
  album::TDocument& document = RequireDocument();
  FImageWidth = document.ThumbnailWidth();
  FImageHeight = document.ThumbnailHeight();
}

void TListViewPages::ScaleInto(TImage& image, const platform::TBitmap32* thumbnail) const {
  platform::TBitmap32& scaled = image.Bitmap;
  // The new contents are undefined, so each path below has to write every pixel: the first copies
  // them all, the second clears before it draws.
  scaled.SetSizeForOverwrite(FImageWidth, FImageHeight);
  image.Placeholder = false;
  if (thumbnail && thumbnail->Width() == FImageWidth && thumbnail->Height() == FImageHeight) {
    // The page's own thumbnail size, as a page's picture normally comes: one pass over it.
    const platform::TColor32* from = thumbnail->Bits();
    std::transform(from, from + static_cast<size_t>(FImageWidth) * FImageHeight, scaled.Bits(),
                   [](platform::TColor32 c) { return c | 0xFF000000u; });
    return;
  }
  // A missing or empty thumbnail leaves these zeros, which MakeOpaque turns into solid black.
  scaled.Clear(0);
  if (thumbnail && !thumbnail->Empty() && !scaled.Empty())
    platform::StretchTransfer(scaled, scaled.BoundsRect(), scaled.BoundsRect(), *thumbnail,
                              thumbnail->BoundsRect(), platform::TLinearResampler(),
                              platform::dmOpaque);
  MakeOpaque(scaled);
}

void TListViewPages::AddScaled(const platform::TBitmap32& thumbnail) {
  ScaleInto(FImages.emplace_back(), &thumbnail);
}

void TListViewPages::RefreshThumbnails(int lastPage, const TProgressEvent& progress) {
  // Raises when no document is bound, so FDocument can be used freely below.
  TakeImageSize();
  const int last = FDocument->GetPageCount() - 1;
  // With 30 pages, a lastPage of 5 renders pages 0 to 5, while 0 or 40 renders all 30. The item
  // count still covers the whole album, and Image gives nullptr for items without a picture.
  RenderPages(lastPage != 0 && lastPage <= last ? lastPage : last, progress);
  SyncItemCount();
}

void TListViewPages::RenderPages(int last, const TProgressEvent& progress) {
  // Without this, each page made current could call PageThumbnailChanged, which would write into
  // FImages while it is being rebuilt.
  TQuietPages quiet(*FDocument);
  // The former pictures lend their memory to the new ones, which have the same size.
  std::vector<TImage> former = std::exchange(FImages, {});
  // The lower bound keeps a negative count from turning into a huge unsigned size.
  FImages.reserve(static_cast<size_t>(std::max(last + 1, 0)));
  for (int i = 0; i <= last; ++i) {
    if (progress) progress(i, last);
    FDocument->SetCurrentPage(i);
    FImages.push_back(i < static_cast<int>(former.size()) ? std::move(former[i]) : TImage{});
    ScaleInto(FImages.back(), FDocument->GetCurrentPage()->GetThumbnail());
  }
}

void TListViewPages::LoadThumbnailsFromFolder(const fs::path& folder,
                                              const TProgressEvent& progress) {
  ResetImages();
  const std::vector<fs::path> files = JpegFiles(folder);
  // Files and pages are paired by position and the shorter side decides: 12 files for 10 pages
  // load the first 10, 4 files load 4.
  const int last = std::min(static_cast<int>(files.size()), FDocument->GetPageCount()) - 1;
  for (int i = 0; i <= last; ++i) {
    album::TPage& page = *FDocument->GetPage(i);
    platform::TBitmap32 picture;
    try {
      foundation::LoadFileToBitmap32(files[i], picture, false);
    } catch (const std::exception&) {
      // A file that cannot be read does not stop the load or shift the pairing: the page's own
      // thumbnail takes its place, or an empty bitmap when it has none.
      const platform::TBitmap32* own = page.GetThumbnail();
      picture = own ? *own : platform::TBitmap32();
    }
    MakeOpaque(picture);
    page.SetThumbnail(&picture);
    AddScaled(picture);
    if (progress) progress(i, last);
  }
  SyncItemCount();
}

// The pictures are taken over unscaled, in the size the other list gave them, while the item count
// comes from this list's own document.
void TListViewPages::CopyImagesFrom(const TListViewPages& other, const TProgressEvent& progress) {
  ResetImages();
  const int last = other.ImageCount() - 1;
  for (int i = 0; i <= last; ++i) {
    FImages.push_back(other.FImages[i]);
    if (progress) progress(i, last);
  }
  SyncItemCount();
}

// A page may take part in a move when it exists, has no non-editable logic page and none of its
// logic pages has a virtual cover.
bool TListViewPages::PageQualifies(int index) const {
  const album::TPage* page = FDocument->GetPage(index);
  if (!page || page->FirstNonEditableLogicPage()) return false;
  for (int i = 0; i < page->GetLogicPagesCnt(); ++i)
    if (page->GetLogicPage(i).GetVirtualCover()) return false;
  return true;
}

// A target of -1 stands for no item and passes the range check. With the copy-paste manager any
// start but -1 will do. Otherwise page 0 can neither move nor be a target, and both ends must
// qualify: 3 to 0 is refused, 3 to -1 depends on page 3 alone.
bool TListViewPages::CanMovePage(int from, int to) const {
  if (!FDocument || to > FDocument->GetPageCount() - 1) return false;
  if (FDocument->UseCopyPasteManager()) return from != -1;
  if (from == -1 || from == 0 || to == 0 || !PageQualifies(from)) return false;
  return to == -1 || PageQualifies(to);
}

void TListViewPages::StartDrag() { FDragStartIndex = FFocusedIndex; }

// Returns no verdict without a document or pages. Otherwise it judges the item noted by StartDrag,
// so the answer depends on StartDrag having run first.
std::optional<bool> TListViewPages::DragOver(bool fromThisList, int target) const {
  if (!FDocument || FDocument->GetPageCount() == 0) return std::nullopt;
  if (!FDocument->UseCopyPasteManager() && !FDocument->GetPage(0)->IsCover()) return false;
  return fromThisList && CanMovePage(FDragStartIndex, target);
}

void TListViewPages::Drop(bool fromThisList, int target) {
  // Reset before the checks, so a rejected drop ends the drag too and a second drop without
  // StartDrag does nothing.
  const int start = std::exchange(FDragStartIndex, -1);
  if (!FDocument || !fromThisList || start < 0 || start >= FItemCount || target < 0) return;
  FDocument->MovePage(start, target);
  Click(target);
}

std::string TListViewPages::ItemCaption(int index) const {
  const album::TPage* page = FDocument ? FDocument->GetPage(index) : nullptr;
  return page ? page->GetPageLabel() : std::string();
}

const TListViewPages::TImage* TListViewPages::Image(int index) const {
  return index >= 0 && index < ImageCount() ? &FImages[index] : nullptr;
}

// Clicking the item that already has the focus still goes to its page, unlike Select, which moves
// the focus without touching the document.
void TListViewPages::Click(int index) {
  if (index < 0 || index >= FItemCount) return;
  FFocusedIndex = index;
  GoToFocusedPage();
  Repaint();
}

void TListViewPages::Select(int index) {
  if (index < 0 || index >= FItemCount || index == FFocusedIndex) return;
  FFocusedIndex = index;
  Repaint();
}

void TListViewPages::GoToFocusedPage() {
  if (FDocument && FFocusedIndex >= 0) FDocument->GoToPage(FFocusedIndex);
}

void TListViewPages::EditCaption(int index, const std::string& text) {
  if (album::TPage* page = FDocument ? FDocument->GetPage(index) : nullptr) page->SetName(text);
}

void TListViewPages::PageThumbnailChanged(engine::TdtpDocument*, engine::TdtpPage* page) {
  // Changes that arrive while the list is inactive are dropped, not queued; a later refresh has to
  // bring those pictures up to date.
  if (!FDocument || !FActive || !page) return;
  const int index = FDocument->IndexOfPage(page);
  // Fills the gap up to the page with white placeholders: with 3 pictures, a change of page 6 adds
  // entries 3 to 6, and the last one then gets the real picture. An index below zero adds nothing
  // and is skipped below.
  while (index >= ImageCount()) {
    FImages.push_back({platform::TBitmap32(FImageWidth, FImageHeight), true});
    FImages.back().Bitmap.Clear(platform::clWhite32);
  }
  if (index >= 0) ScaleInto(FImages[index], page->GetThumbnail());
  SyncItemCount();
}

void TListViewPages::SyncItemCount() {
  FItemCount = FDocument ? FDocument->GetPageCount() : 0;
  // When 10 pages shrink to 6, a focus on 9 moves to 5. With no pages it becomes -1, which
  // GoToFocusedPage takes as no focus.
  if (FFocusedIndex >= FItemCount) FFocusedIndex = FItemCount - 1;
  Repaint();
}

void TListViewPages::SetViewEnabled(bool value) {
  FViewEnabled = value;
  Repaint();
}

void TListViewPages::Repaint() const {
  if (OnRepaint) OnRepaint();
}

}  // namespace editor
