/*
 * Keeps one browser and its folder for each resource kind in FEntries, indexed by the enum value.
 * Prepare has to come first: it makes or empties the browser and sets its viewer class, options
 * and folder. LoadFolder and LoadFileList then fill it, and do nothing for a kind that has no
 * browser. What the browsers report comes back through the set's own callbacks with the kind
 * added.
 */
#include "editor/window/resource_browser_set.h"

#include "editor/window/resource_wait.h"
#include "foundation/settings/settings.h"
#include "sources/browser/folder_config.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/drag_object_classes.h"

namespace editor {
namespace {

std::string SignatureFor(bool signedOnly) {
  return signedOnly ? foundation::PackagePassword() : std::string();
}

}  // namespace

TResourceBrowserSet::TResourceBrowserSet() = default;

// Defined here, where TFrameEntradaSingle is a complete type, because the unique_ptr in each entry
// needs that to delete its browser.
TResourceBrowserSet::~TResourceBrowserSet() = default;

sources::TFrameEntradaSingle* TResourceBrowserSet::Browser(TBrowserKind kind) const {
  return FEntries[static_cast<size_t>(kind)].Browser.get();
}

sources::TFrameEntradaSingle& TResourceBrowserSet::Create(TBrowserKind kind) {
  TEntry& entry = Entry(kind);
  entry.Browser = std::make_unique<sources::TFrameEntradaSingle>();
  sources::TFrameEntradaSingle& browser = *entry.Browser;
  // The resources show as pictures alone, their file names hidden.
  browser.ViewerOptions().ShowCaption = false;
  // Sorting comes before the set's OnLoaded, so its handler sees the final order. The callbacks
  // are looked up when the event arrives and may be assigned after the browser is made, but the
  // captured this ties the browser to a set that stays at its address.
  browser.OnLoaded = [this, kind](sources::TFrameEntradaSingle& sender, int count) {
    sender.SortThumbnails(TResourceWait::SortKindOf(kind));
    if (OnLoaded) OnLoaded(kind, count);
  };
  browser.OnViewerAnnounced = [this, kind](sources::TThumbnailViewer& viewer) {
    if (OnViewerCreated) OnViewerCreated(kind, viewer);
  };
  // The browser is already stored in its entry, so a handler that calls Browser(kind) finds it.
  if (OnCreated) OnCreated(kind, browser);
  return browser;
}

void TResourceBrowserSet::Prepare(const TBrowserSetup& setup) {
  sources::TFrameEntradaSingle* existing = Browser(setup.Kind);
  // An existing browser is emptied and used again, so its event handlers stay attached and
  // OnCreated is called once for each kind.
  if (existing) existing->Clear();
  sources::TFrameEntradaSingle& browser = existing ? *existing : Create(setup.Kind);
  // Kept for LoadFolder, which is given only the kind and reads the folder from here.
  Entry(setup.Kind).Folder = setup.Folder;
  browser.SetViewerClass(sources::DragObjectClassByName(setup.DragObjectClass));
  sources::TViewerOptions& options = browser.ViewerOptions();
  options.Deletable = setup.CanDelete;
  options.Tint = setup.Silhouette;
  options.TurnToCell = setup.TurnToCell;
  options.TintColor = kSilhouetteTint;
  browser.FolderItemsDir = setup.Folder.string();
  browser.LoadFolderConfig();
  if (OnPrepared) OnPrepared(setup.Kind);
}

void TResourceBrowserSet::LoadFolder(TBrowserKind kind, const std::vector<std::string>& extensions,
                                     bool signedOnly) {
  if (sources::TFrameEntradaSingle* browser = Browser(kind))
    browser->LoadFolder(Entry(kind).Folder.string(), extensions, sources::TOperation::opNew,
                        SignatureFor(signedOnly));
}

void TResourceBrowserSet::LoadFileList(TBrowserKind kind,
                                       const std::vector<std::filesystem::path>& files,
                                       bool signedOnly) {
  sources::TFrameEntradaSingle* browser = Browser(kind);
  if (!browser) return;
  std::vector<std::string> names;
  names.reserve(files.size());
  for (const std::filesystem::path& file : files) names.push_back(file.string());
  browser->LoadFileList(names, {}, sources::TOperation::opNew, SignatureFor(signedOnly));
}

std::vector<std::string> TResourceBrowserSet::ReadFolderConfigNames(
    const std::filesystem::path& file) {
  return sources::ReadFolderConfigNames(file);
}

}  // namespace editor
