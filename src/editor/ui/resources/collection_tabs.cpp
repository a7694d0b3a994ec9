/*
 * Places a collection frame in the tab of each kind that has one and finds the panel its browser
 * goes into. The Kinds table supplies the settings, Create builds the frame from them, and FFrames
 * keeps it with its page number for the later calls that act on all frames.
 */
#include "editor/ui/resources/collection_tabs.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

#include "packages/template_package.h"
#include "platform/unhandled.h"
#include "sources/drag/drag_object_classes.h"
#include "sources/ui/frm_collection.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

fs::path FolderOf(TBrowserKind kind) {
  switch (kind) {
    case TBrowserKind::Frames:
      return packages::TNVT::GetFramesDir();
    case TBrowserKind::Shapes:
      return packages::TNVT::GetMetafilesDir();
    case TBrowserKind::Masks:
      return packages::TNVT::GetMasksDir();
    // Cliparts has no case of its own: it takes the folder after the switch, as would a kind not
    // listed here.
    default:
      break;
  }
  return packages::TNVT::GetClipartsDir();
}

}  // namespace

const std::array<TCollectionTabs::TKind, 4>& TCollectionTabs::Kinds() {
  // The last number indexes the array given to ShowWebPages and is not the row's position: Shapes
  // is the third row but uses page 3, and Masks uses page 2.
  static const std::array<TKind, 4> kinds = {{
      {TBrowserKind::Cliparts, {".PNG", ".JNG"}, "TDOClipartShape", 0},
      {TBrowserKind::Frames, {".PNG", ".JNG", ".MNG"}, "TDOFXFrame", 1},
      {TBrowserKind::Shapes, {".WMF", ".EMF"}, "TDOFormasShape", 3},
      {TBrowserKind::Masks, {".PNG", ".JNG"}, "TDOFXMascara", 2},
  }};
  return kinds;
}

std::optional<TCollectionTabs::TKind> TCollectionTabs::KindOf(TBrowserKind browser) {
  for (const TKind& kind : Kinds())
    if (kind.Browser == browser) return kind;
  return std::nullopt;
}

QWidget& TCollectionTabs::Create(const TKind& kind, sources::TFrameEntradaSingle& browser,
                                 QWidget& tab) {
  const fs::path folder = FolderOf(kind.Browser);
  std::error_code error;
  // With the error code, a missing or unreadable folder gives false instead of throwing.
  if (!fs::is_directory(folder, error)) return tab;
  sources::TFrmCollection* frame = nullptr;
  try {
    frame = new sources::TFrmCollection(&tab, folder,
                                        sources::DragObjectClassByName(kind.DragObjectClass),
                                        kind.Extensions, browser, BrowserFactory);
  } catch (const std::exception&) {
    platform::ReportCurrentException("TFrmCollection.Create");
    return tab;
  }
  tab.layout()->addWidget(frame);
  // Only a frame that was fully built is recorded, so a failed kind is skipped by the loops below.
  FFrames.emplace_back(kind.Page, frame);
  QWidget& host = *frame->contcollection;
  if (!host.layout()) new QVBoxLayout(&host);
  host.layout()->setContentsMargins(0, 0, 0, 0);
  return host;
}

void TCollectionTabs::DeleteFrames() {
  for (const auto& [page, frame] : FFrames) delete frame;
  // Clearing the list leaves no pointers to deleted frames, and a second call does nothing.
  FFrames.clear();
}

void TCollectionTabs::SetDownloadPanelsVisible(bool visible) {
  for (const auto& [page, frame] : FFrames) frame->SetDownloadPanelVisible(visible);
}

void TCollectionTabs::ShowWebPages(const std::array<std::string, 4>& pages) {
  for (const auto& [page, frame] : FFrames)
    if (page < pages.size() && !pages[page].empty())
      frame->ShowWebPage(QString::fromStdString(pages[page]));
}

}  // namespace editor
