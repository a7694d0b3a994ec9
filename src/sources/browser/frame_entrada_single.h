#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sources/browser/folder_config.h"
#include "sources/browser/web_photo_entry.h"
#include "sources/loading/win_control_entrada.h"
#include "sources/thumbs/thumbnail_box.h"

namespace sources {

// Raised after the layout when sorting failed: "Sort Thumbnails Error:" + the reason.
class ESortError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The thumbnail browser: a scroll box of viewers that it fills from folders or file lists (in
// the background or at once), sorts, filters, zooms and lays out in a grid. The model of the
// frame; its view draws the box.
class TFrameEntradaSingle {
 public:
  static constexpr int kFrameWidth = 618;
  static constexpr int kFrameHeight = 184;

  TFrameEntradaSingle();
  ~TFrameEntradaSingle();
  TFrameEntradaSingle(const TFrameEntradaSingle&) = delete;
  TFrameEntradaSingle& operator=(const TFrameEntradaSingle&) = delete;

  const std::string& Name() const { return FName; }
  TThumbnailBox& SB() { return FBox; }

  void SetViewerClass(TViewerClass viewerClass);
  TViewerOptions& ViewerOptions() { return FOptions; }

  // false, and nothing happens, when the folder is the one shown; true also when the request
  // waits behind a running load.
  bool LoadFolder(const std::string& folder, const std::vector<std::string>& extensions,
                  TOperation operation, const std::string& signature);
  bool LoadFileList(const std::vector<std::string>& files,
                    const std::vector<std::string>& extensions, TOperation operation,
                    const std::string& signature);
  // At once: one viewer per existing file, in list order.
  void LoadPhotoFiles(const std::vector<std::string>& files);
  // The same from each entry's local file; the photo viewers become web photos of the entry's
  // address.
  void LoadWebPhotoList(const std::vector<TWebPhotoEntry>& entries);
  void CancelLoad();
  void Clear();
  const std::string& LoadedFolder() const { return FLoadedFolder; }
  // Names the folder whose photos a synchronous load shows.
  void SetLoadedFolder(const std::string& folder) { FLoadedFolder = folder; }
  bool Loading() { return !FEntry.Idle(); }

  std::unique_ptr<TThumbnailViewer> NewViewer() { return FEntry.NewViewer(); }
  void AddViewer(std::unique_ptr<TThumbnailViewer> viewer) { FEntry.AddViewer(std::move(viewer)); }
  void RemoveViewer(const TThumbnailViewer& viewer) { FEntry.RemoveViewer(viewer); }
  TViewerList& GetViewers() { return FEntry.GetViewers(); }
  // The shown viewers whose pictures are wanted now, in list order: those on screen, then those
  // of the next page down.
  std::vector<TThumbnailViewer*> ViewersToDecode();
  int GetViewerCount() { return static_cast<int>(GetViewers().size()); }
  void SetSelectable(bool selectable) { FEntry.SetSelectable(selectable); }
  void SetColumnCount(int count) { FEntry.SetColumnCount(count); }
  // Places the shown viewers again, in list order, for the box's width.
  void Relayout() { FEntry.Relayout(); }
  int ColumnCount() const { return FEntry.ColumnCount(); }

  void SetShowNames(bool show);
  int Zoom() const { return FZoom; }
  void SetZoom(int zoom);
  // The cell at the zoom: 110 x 80 grown by a tenth per step.
  static platform::TPoint CellSize(int zoom);

  void SortThumbnails(int kind);
  int LastSortKind() const { return FLastSortKind; }
  // 0 all, 1 the used ones, 2 the unused ones.
  void FilterByUse(int mode);
  int UseFilterMode() const { return FUseFilter; }
  // Shows the viewers whose file name without folder and extension is one of the names.
  void FilterByList(const std::vector<std::string>& names);

  // The frame's new client width: the columns that fit.
  void FrameResize(int clientWidth);
  static int ColumnsFor(int clientWidth);
  bool ResizeSwitch = true;

  // The image folder item list, read from the parent of its folder ("..\config.txt").
  std::string FolderItemsDir;
  void LoadFolderConfig();
  const std::vector<TBGDataItem>& FolderItems() const { return FFolderItems; }

  std::function<void(TFrameEntradaSingle& sender, int viewerCount)> OnLoaded;
  std::function<void(TThumbnailViewer&)> OnViewerAnnounced;
  std::function<void(TThumbnailViewer&)> OnViewerAnnounced2;

 private:
  void PrepareLoad(TOperation operation);
  // One viewer per existing file, made ready by prepare before it joins the family.
  void LoadFilesAtOnce(const std::vector<std::string>& files,
                       const std::function<void(TThumbnailViewer&, size_t index)>& prepare);
  void EndLoad();
  void Announce(TThumbnailViewer& viewer);
  void ShowAt(TThumbnailViewer& viewer);
  void LayOut(const std::function<bool(const TThumbnailViewer&)>& shown);
  void ScrollToTop();

  std::string FName;
  TThumbnailBox FBox;
  TWinControlEntrada FEntry;
  TViewerOptions FOptions;
  int FZoom = 1;
  std::string FLoadedFolder;
  int FUseFilter = 0;
  int FLastSortKind = 0;
  int FSavedScrollY = 0;
  std::vector<TBGDataItem> FFolderItems;
};

}  // namespace sources
