/*
 * Fits out a thumbnail viewer for the tab it appears in: a caption for backgrounds, dialog
 * callbacks for page templates, use marks for photos, and the zone question for backgrounds and
 * photos. Class-specific parts go through a dynamic_cast, so a viewer of another class skips them
 * and still gets the common settings. Use marks are a reading taken at setup; RefreshPhotoUsage
 * has to be called to bring them up to date after the document changes.
 */
#include "editor/window/resource_viewers.h"

#include <filesystem>

#include "album/document/document.h"
#include "editor/facade/facade_dialogs.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/do_bitmap_shape.h"
#include "sources/drag/do_fondo.h"
#include "sources/drag/do_page_template.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

template <class T>
void GiveZoneQuestion(sources::TThumbnailViewer& viewer, const TResourceViewers::TZoneQuestion& ask,
                      bool isBackgroundResource) {
  if (auto* drag = dynamic_cast<T*>(&viewer))
    drag->SetZoneChooser(
        [ask, isBackgroundResource](album::TDocument* document, const std::string& file) {
          return ask(document, file, isBackgroundResource);
        });
}

}  // namespace

void TResourceViewers::SetupBackgroundViewer(sources::TThumbnailViewer& viewer,
                                             const std::vector<sources::TBGDataItem>& items,
                                             const TZoneQuestion& ask) {
  GiveZoneQuestion<sources::TDOFondo>(viewer, ask, true);
  viewer.SetUseBadge(false);
  const std::string name = fs::path(viewer.FileName()).filename().string();
  // Items are looked up by file name without the folder. A file with no item shows its index, one
  // with an output name shows that name, and one whose output name is empty keeps the caption it
  // has.
  const sources::TBGDataItem* item = sources::FindFolderConfigItem(items, name);
  if (!item)
    viewer.Setcaption(std::to_string(viewer.Index()));
  else if (!item->OutputName.empty())
    viewer.Setcaption(item->OutputName);
}

void TResourceViewers::SetupTemplateViewer(sources::TThumbnailViewer& viewer,
                                           IFacadeDialogs& dialogs) {
  viewer.SetUseBadge(false);
  auto* page = dynamic_cast<sources::TDOPageTemplate*>(&viewer);
  if (!page) return;
  // Both callbacks hold the dialogs by reference, so the dialogs must outlive the viewer.
  page->OnMessage = [&dialogs](const std::string& text) { dialogs.ShowError(text); };
  page->onLessBitmapShapes = [&dialogs](const std::string& text) { return dialogs.AskYesNo(text); };
}

void TResourceViewers::SetupPhotoViewer(sources::TThumbnailViewer& viewer,
                                        const album::TDocument* document,
                                        const TZoneQuestion& ask) {
  GiveZoneQuestion<sources::TDOBitmapShape>(viewer, ask, false);
  ShowUsage(viewer, document);
}

void TResourceViewers::RefreshPhotoUsage(sources::TFrameEntradaSingle& browser,
                                         const album::TDocument& document) {
  // With an error code, exists returns false instead of throwing when the file cannot be queried.
  // A viewer whose file is gone is passed over and keeps its last marks.
  std::error_code error;
  for (auto& viewer : browser.GetViewers())
    if (fs::exists(viewer->FileName(), error)) ShowUsage(*viewer, &document);
}

void TResourceViewers::ShowUsage(sources::TThumbnailViewer& viewer,
                                 const album::TDocument* document) {
  // No document, or no list of users for the file, counts as zero uses, which also clears marks
  // set earlier.
  const auto* users = document ? document->GetImageUsers(viewer.FileName(), false) : nullptr;
  const int count = users ? static_cast<int>(users->size()) : 0;
  viewer.SetUsed(count > 0);
  viewer.SetUseCount(count);
}

}  // namespace editor
