/*
 * Keeps the list of collections, the selected one and the browser's viewers in step with the index
 * and the files on disk. Selecting a collection filters the browser by its picture names. Removing
 * one takes it out of the index, then deletes its files and viewers, then selects the first
 * collection. A download goes from the address to a name, a temporary zip, an install and new
 * viewers, and ends by selecting the collection. Failures of the download or install are shown
 * through the prompts and end the operation there.
 */
#include "sources/clipart/collection_tree.h"

#include <algorithm>

#include "packages/package.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/clipart/collection_name.h"
#include "sources/thumbs/caption_text.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

// Divides both the maximum and the position, so they stay comparable: 8000 announced bytes give a
// maximum of 1000, and 800 received bytes a position of 100.
constexpr int kProgressScale = 8;

bool InListIgnoringCase(const std::vector<std::string>& list, const std::string& name) {
  const std::string wanted = UpperAscii(name);
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& entry) { return UpperAscii(entry) == wanted; });
}

}  // namespace

TCollectionTree::TCollectionTree(const fs::path& folder, TViewerClass viewerClass,
                                 const std::vector<std::string>& extensions,
                                 TFrameEntradaSingle& browser, ICollectionPrompts& prompts,
                                 ICollectionDownload& download)
    : FExtensions(extensions),
      FViewerClass(std::move(viewerClass)),
      FBrowser(browser),
      FPrompts(prompts),
      FDownload(download),
      FManager(folder, extensions) {
  // Predefined collections go first, which puts one of them, if there are any, at node 0, the node
  // CanRemove refuses.
  FNodes = FManager.ListCollections(true);
  for (const std::string& name : FManager.ListCollections(false)) FNodes.push_back(name);
  // Filters the browser already during construction, so the browser must be ready. OnChanged is
  // still empty here, so nobody is notified.
  if (!FNodes.empty()) Select(0);
}

void TCollectionTree::Changed() {
  if (OnChanged) OnChanged();
}

void TCollectionTree::Select(int node) {
  FSelected = node;
  if (node >= 0 && static_cast<size_t>(node) < FNodes.size()) {
    std::vector<std::string> names;
    for (const std::string& file : FManager.ListCollectionFiles(FNodes[node]))
      names.push_back(fs::path(file).stem().string());
    FBrowser.FilterByList(names);
  }
  Changed();
}

bool TCollectionTree::CanRemove(int node) const {
  return node > 0 && static_cast<size_t>(node) < FNodes.size();
}

void TCollectionTree::RemoveCollection(int node) {
  if (!CanRemove(node)) return;
  const std::string name = FNodes[node];
  // Must be read before the collection leaves the index, which is the only record of its files.
  const std::vector<std::string> files = FManager.ListCollectionFiles(name);
  FManager.RemoveCollection(name);
  TViewerList& viewers = FBrowser.GetViewers();
  // Goes backwards, so that removing a viewer does not shift those still to be visited.
  for (size_t i = viewers.size(); i-- > 0;) {
    TThumbnailViewer& viewer = *viewers[i];
    if (!InListIgnoringCase(files, fs::path(viewer.FileName()).filename().string())) continue;
    viewer.SetSelected(true);
    std::error_code error;
    // The path comes from the viewer, so the file is deleted before the viewer is removed. With
    // the error code, a file that cannot be deleted does not stop the loop.
    fs::remove(viewer.FileName(), error);
    FBrowser.RemoveViewer(viewer);
  }
  FNodes.erase(FNodes.begin() + node);
  FSelected = kRoot;
  Select(FNodes.empty() ? kRoot : 0);
}

void TCollectionTree::RemoveCollectionNamed(const std::string& name) {
  const auto it = std::find(FNodes.begin(), FNodes.end(), name);
  if (it != FNodes.end()) RemoveCollection(static_cast<int>(it - FNodes.begin()));
}

void TCollectionTree::DownloadCollection(const std::string& address) {
  std::string name;
  try {
    name = CollectionNameFromAddress(address);
  } catch (const ECollectionName& e) {
    FPrompts.ShowError(std::string("Error al instalar colecci\xC3\xB3n:") + e.what());
    return;
  }
  if (FManager.HasCollection(false, name)) {
    if (!FPrompts.Ask("Esta colecci\xC3\xB3n ya se encuentra disponible. \xC2\xBFSobreescribir?"))
      return;
    // The install reports only pictures new to the collection. Removing the old one first makes
    // its pictures count as new, so they get viewers again.
    RemoveCollectionNamed(name);
  }
  Download(address, name);
}

void TCollectionTree::Download(const std::string& address, const std::string& name) {
  const fs::path zip = packages::TPackage::GetTempDir() / "collection.zip";
  std::error_code error;
  fs::remove(zip, error);
  // The removal's own error is ignored; what counts is whether an old zip is still there.
  if (fs::exists(zip, error)) {
    FPrompts.ShowError("Imposible instalar colecci\xC3\xB3n. No se puede borrar archivo temporal.");
    return;
  }
  const int64_t length = FDownload.Length(address);
  // An unknown length of -1 becomes a maximum of 0.
  FPrompts.StartProgress("Descargando colecci\xC3\xB3n",
                         static_cast<int>(std::max<int64_t>(length, 0) / kProgressScale));
  int64_t received = 0;
  try {
    FDownload.Get(address, zip, [&](int64_t bytes) {
      // The callback gets the size of one chunk, so the total is kept here.
      received += bytes;
      FPrompts.SetProgress(static_cast<int>(received / kProgressScale));
    });
  } catch (const std::exception&) {
    FPrompts.EndProgress();
    FPrompts.ShowError("Error al descargar colecci\xC3\xB3n");
    return;
  }
  FPrompts.EndProgress();
  std::vector<std::string> files;
  try {
    files = Install(zip, name);
  } catch (const std::exception& e) {
    FPrompts.ShowError(std::string("Error al instalar colecci\xC3\xB3n:") + e.what());
    return;
  }
  ShowNewViewers(files);
  SelectCollection(name);
}

std::vector<std::string> TCollectionTree::Install(const fs::path& zip, const std::string& name) {
  std::vector<std::string> files;
  FManager.InstallCollection(zip, name, files, FExtensions);
  // A zip that stays behind, here or after a failed install, is removed at the start of the next
  // download.
  std::error_code error;
  fs::remove(zip, error);
  return files;
}

void TCollectionTree::ShowNewViewers(const std::vector<std::string>& files) {
  TViewerOptions options = FBrowser.ViewerOptions();
  // Changes only this copy; the browser's own options keep their handler.
  options.OnDelete = nullptr;
  for (const std::string& file : files) {
    std::unique_ptr<TThumbnailViewer> viewer = FViewerClass(options);
    // New viewers start hidden; the caller selects the collection next, which applies the filter
    // to the browser.
    viewer->SetVisible(false);
    viewer->SetScrollBox(&FBrowser.SB());
    viewer->AssignFile((FManager.Folder() / file).string());
    viewer->SetEnabled(true);
    FBrowser.AddViewer(std::move(viewer));
  }
}

void TCollectionTree::SelectCollection(const std::string& name) {
  auto it = std::find(FNodes.begin(), FNodes.end(), name);
  // A new name goes to the end, so existing nodes keep their numbers: after three nodes it becomes
  // node 3.
  if (it == FNodes.end()) it = FNodes.insert(FNodes.end(), name);
  Select(static_cast<int>(it - FNodes.begin()));
}

}  // namespace sources
