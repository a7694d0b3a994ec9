/*
 * Fills a scroll box with thumbnail viewers and keeps their order, visibility and places in the
 * grid. A load through FEntry runs from PrepareLoad over FEntry's own loading to EndLoad, which is
 * called back through OnEndLoad; LoadFilesAtOnce takes the same path in one go without the
 * callback. Sorting, zooming and filtering go through LayOut, which hands out cells in the order
 * of the viewer list. FSavedScrollY carries the scroll position from the start of a load to its
 * end, and FLoadedFolder tells whether a folder request is a repeat.
 */
#include "sources/browser/frame_entrada_single.h"

#include <algorithm>
#include <atomic>
#include <filesystem>

#include "platform/delphi_math.h"
#include "sources/browser/thumbnail_sort.h"
#include "sources/drag/do_bitmap_shape.h"
#include "sources/thumbs/thumbnail_viewer.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

// The counter is shared by all frames and raised before use, so the first name ends in 1; being
// atomic, it gives no number twice even across threads.
std::string NextFrameName() {
  static std::atomic<int> count{0};
  return "TFrameEntradaSingle" + std::to_string(++count);
}

std::string BareName(const std::string& fileName) { return fs::path(fileName).stem().string(); }

}  // namespace

// The callbacks hold this, which stays valid because the frame can be neither copied nor moved.
TFrameEntradaSingle::TFrameEntradaSingle() : FName(NextFrameName()) {
  FBox.SetClientSize(kFrameWidth, kFrameHeight);
  FEntry.SetFamilies({&FBox});
  FEntry.OnEndLoad = [this] { EndLoad(); };
  FEntry.SetOnViewerAdded([this](TThumbnailViewer& viewer) { Announce(viewer); });
  FEntry.ResetLayout();
  FEntry.SetViewerClass(ViewerClassOf<TThumbnailViewer>());
}

TFrameEntradaSingle::~TFrameEntradaSingle() = default;

void TFrameEntradaSingle::SetViewerClass(TViewerClass viewerClass) {
  FEntry.SetViewerClass(std::move(viewerClass));
}

void TFrameEntradaSingle::PrepareLoad(TOperation operation) {
  FSavedScrollY = FBox.ScrollY();
  FBox.SetScrollY(0);
  FBox.SetVerticalBarVisible(false);
  FEntry.Operation = operation;
}

// OnLoaded runs while the box is still at the top with its bar hidden; only afterwards do the old
// scroll position and the bar come back.
void TFrameEntradaSingle::EndLoad() {
  if (OnLoaded) OnLoaded(*this, GetViewerCount());
  FBox.SetScrollY(FSavedScrollY);
  FBox.SetVerticalBarVisible(true);
  FBox.Invalidate({});
}

std::vector<TThumbnailViewer*> TFrameEntradaSingle::ViewersToDecode() {
  std::vector<TThumbnailViewer*> onScreen;
  std::vector<TThumbnailViewer*> nextPage;
  for (const auto& viewer : GetViewers()) {
    if (!viewer->Visible() || !viewer->NeedsDecode()) continue;
    // The else keeps a viewer that reaches from the screen into the next page from being listed
    // twice.
    if (FBox.Shows(viewer->BoundsRect()))
      onScreen.push_back(viewer.get());
    else if (FBox.ShowsNextPage(viewer->BoundsRect()))
      nextPage.push_back(viewer.get());
  }
  onScreen.insert(onScreen.end(), nextPage.begin(), nextPage.end());
  return onScreen;
}

void TFrameEntradaSingle::Announce(TThumbnailViewer& viewer) {
  if (OnViewerAnnounced) OnViewerAnnounced(viewer);
  if (OnViewerAnnounced2) OnViewerAnnounced2(viewer);
}

bool TFrameEntradaSingle::LoadFolder(const std::string& folder,
                                     const std::vector<std::string>& extensions,
                                     TOperation operation, const std::string& signature) {
  if (folder == FLoadedFolder) return false;
  PrepareLoad(operation);
  FEntry.LoadFolder(folder, FOptions, extensions, signature);
  FLoadedFolder = folder;
  return true;
}

bool TFrameEntradaSingle::LoadFileList(const std::vector<std::string>& files,
                                       const std::vector<std::string>& extensions,
                                       TOperation operation, const std::string& signature) {
  PrepareLoad(operation);
  FEntry.LoadFileList(files, FOptions, extensions, signature);
  // A file list belongs to no single folder. Forgetting the old one lets LoadFolder accept that
  // folder again instead of returning false.
  FLoadedFolder.clear();
  return true;
}

void TFrameEntradaSingle::LoadPhotoFiles(const std::vector<std::string>& files) {
  LoadFilesAtOnce(files, [](TThumbnailViewer&, size_t) {});
}

void TFrameEntradaSingle::LoadWebPhotoList(const std::vector<TWebPhotoEntry>& entries) {
  std::vector<std::string> files;
  for (const TWebPhotoEntry& entry : entries) files.push_back(entry.LocalFile);
  LoadFilesAtOnce(files, [&entries](TThumbnailViewer& viewer, size_t index) {
    // Viewers of another class stay ordinary ones. The index is safe to use on entries because
    // files was built with one element per entry.
    if (auto* photo = dynamic_cast<TDOBitmapShape*>(&viewer))
      photo->SetWebPhoto(entries[index].PhotoAddress);
  });
}

void TFrameEntradaSingle::LoadFilesAtOnce(
    const std::vector<std::string>& files,
    const std::function<void(TThumbnailViewer&, size_t index)>& prepare) {
  FSavedScrollY = FBox.ScrollY();
  FBox.SetScrollY(0);
  FBox.SetVerticalBarVisible(false);
  const TViewerClass& viewerClass = FEntry.GetViewerClass();
  for (size_t i = 0; i < files.size(); ++i) {
    std::error_code error;
    if (!fs::is_regular_file(files[i], error)) continue;
    try {
      std::unique_ptr<TThumbnailViewer> viewer = viewerClass(FOptions);
      viewer->SetScrollBox(&FBox);
      // The index is the position in files, not the count of viewers made: with the second of
      // three files missing, the viewers get 0 and 2. LoadWebPhotoList relies on this to find the
      // matching entry.
      viewer->SetIndex(static_cast<int>(i));
      viewer->AssignFile(files[i]);
      // This comes before AddViewer, so the viewer is complete when it joins the family; if it
      // throws, the viewer is discarded and the loop goes on.
      prepare(*viewer, i);
      FEntry.AddViewer(std::move(viewer));
    } catch (const std::exception&) {
      // a file that cannot become a viewer is skipped
    }
  }
  EndLoad();
}

void TFrameEntradaSingle::CancelLoad() { FEntry.CancelLoad(); }

void TFrameEntradaSingle::Clear() {
  FEntry.Clear();
  // Without this, loading the same folder after a clear would be refused as a repeat.
  FLoadedFolder.clear();
  FBox.SetScrollX(0);
  FBox.SetScrollY(0);
  FBox.Invalidate({});
}

void TFrameEntradaSingle::SetShowNames(bool show) {
  FOptions.ShowCaption = show;
  for (auto& viewer : GetViewers()) viewer->SetShowCaption(show);
}

platform::TPoint TFrameEntradaSingle::CellSize(int zoom) {
  // Zoom 1 gives the factor 1 and zoom 6 gives 1.5, so a cell of 110 x 80 becomes 165 x 120.
  const double factor = (zoom - 1) / 10.0 + 1;
  return {static_cast<int>(platform::DelphiRound(TThumbnailViewer::CellWidth() * factor)),
          static_cast<int>(platform::DelphiRound(TThumbnailViewer::CellHeight() * factor))};
}

void TFrameEntradaSingle::SetZoom(int zoom) {
  FZoom = zoom;
  // Repeating the last sort also lays the grid out again, and ShowAt then applies the new cell
  // size.
  SortThumbnails(FLastSortKind);
}

void TFrameEntradaSingle::ShowAt(TThumbnailViewer& viewer) {
  const platform::TPoint size = CellSize(FZoom);
  viewer.SetSize(size.X, size.Y);
  const platform::TPoint cell = FEntry.NextCellPosition(viewer);
  viewer.SetPosition(cell.X, cell.Y);
  viewer.SetVisible(true);
}

// Hidden viewers ask for no cell, so the shown ones close up without gaps. The viewers stay in the
// list, and a later layout can show them again.
void TFrameEntradaSingle::LayOut(const std::function<bool(const TThumbnailViewer&)>& shown) {
  FEntry.ResetLayout();
  for (auto& viewer : GetViewers()) {
    if (shown(*viewer))
      ShowAt(*viewer);
    else
      viewer->SetVisible(false);
  }
  FBox.Invalidate({});
}

void TFrameEntradaSingle::ScrollToTop() {
  FBox.SetScrollX(0);
  FBox.SetScrollY(0);
}

void TFrameEntradaSingle::SortThumbnails(int kind) {
  FLastSortKind = kind;
  std::string failure;
  try {
    SortViewers(GetViewers(), kind);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  ScrollToTop();
  // Every viewer is shown here, including those an earlier filter had hidden.
  LayOut([](const TThumbnailViewer&) { return true; });
  if (!failure.empty()) throw ESortError("Sort Thumbnails Error:" + failure);
}

void TFrameEntradaSingle::FilterByUse(int mode) {
  FUseFilter = mode;
  const int scrollY = FBox.ScrollY();
  FBox.SetScrollY(0);
  LayOut([mode](const TThumbnailViewer& viewer) {
    // A mode other than 0, 1 or 2 hides all viewers.
    return mode == 0 || (mode == 1 && viewer.Used()) || (mode == 2 && !viewer.Used());
  });
  FBox.SetScrollY(scrollY);
}

void TFrameEntradaSingle::FilterByList(const std::vector<std::string>& names) {
  ScrollToTop();
  LayOut([&names](const TThumbnailViewer& viewer) {
    // The comparison is exact, including case: "IMG_1" matches "photos/IMG_1.jpg" but "img_1" does
    // not. An empty list hides everything.
    return std::find(names.begin(), names.end(), BareName(viewer.FileName())) != names.end();
  });
  ScrollToTop();
}

int TFrameEntradaSingle::ColumnsFor(int clientWidth) {
  const int cell = TThumbnailViewer::CellWidth();
  const double q = static_cast<double>(clientWidth) / cell;
  // About one pixel per column is taken off before dividing. With a cell of 110, a width of 618
  // gives 612.38 / 110 = 5.57, so 5 columns, while 550 gives 545 / 110 = 4.95, so 4. The maximum
  // keeps one column in a box narrower than a cell.
  return std::max(1, static_cast<int>(platform::DelphiTrunc((clientWidth - (q - 1) - 1) / cell)));
}

void TFrameEntradaSingle::FrameResize(int clientWidth) {
  if (ResizeSwitch) SetColumnCount(ColumnsFor(clientWidth));
}

void TFrameEntradaSingle::LoadFolderConfig() {
  const fs::path file = fs::path(FolderItemsDir) / ".." / "config.txt";
  std::error_code error;
  // When there is no such file, the items read earlier stay in place.
  if (fs::is_regular_file(file, error)) FFolderItems = ReadFolderConfigFile(file);
}

}  // namespace sources
