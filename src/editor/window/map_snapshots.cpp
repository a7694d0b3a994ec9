/*
 * Turns a visit to the modal map window into a new photo thumbnail: BGoogleMapsClick runs Execute,
 * has SaveSnapshot write a file under a fresh GUID name, and AddPhoto puts a viewer for it into
 * the browser. The busy state covers only saving and adding, not the time the user spends in the
 * map window.
 */
#include "editor/window/map_snapshots.h"

#include "foundation/util/util.h"
#include "packages/package.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/drag_object_classes.h"
#include "sources/thumbs/thumbnail_viewer.h"

namespace editor {

namespace fs = std::filesystem;

TMapSnapshots::TMapSnapshots(sources::TFrameEntradaSingle& browser) : FBrowser(browser) {}

fs::path TMapSnapshots::Folder() { return packages::TPackage::GetTempDir() / kFolderName; }

void TMapSnapshots::BGoogleMapsClick() {
  const fs::path folder = Folder();
  fs::create_directories(folder);
  if (!Execute || !Execute()) return;
  Busy(true);
  // A failed save or load has to clear the busy state as well, before the exception goes on to the
  // caller.
  try {
    const fs::path file = folder / (foundation::TUtil::NewGuidString() + ".jpg");
    if (SaveSnapshot && SaveSnapshot(file)) AddPhoto(file);
  } catch (...) {
    Busy(false);
    throw;
  }
  Busy(false);
}

void TMapSnapshots::AddPhoto(const fs::path& file) {
  const sources::TViewerClass photo = sources::DragObjectClassByName("TDOBitmapShape");
  FBrowser.SetViewerClass(photo);
  FBrowser.OnLoaded = [](sources::TFrameEntradaSingle& sender, int) {
    sender.SortThumbnails(kSortByNumber);
  };
  std::unique_ptr<sources::TThumbnailViewer> viewer = photo(FBrowser.ViewerOptions());
  viewer->SetScrollBox(&FBrowser.SB());
  viewer->AssignFile(file.string());
  // Runs after AssignFile, so the callback can read the viewer's file name, and before the move
  // below hands the viewer to the browser.
  if (SetupViewer) SetupViewer(*viewer);
  FBrowser.AddViewer(std::move(viewer));
  FBrowser.SortThumbnails(kSortByNumber);
}

void TMapSnapshots::Busy(bool busy) const {
  if (OnBusy) OnBusy(busy);
}

}  // namespace editor
