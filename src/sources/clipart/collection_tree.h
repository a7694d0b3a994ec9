#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sources/clipart/clipart_manager.h"
#include "sources/clipart/collection_download.h"
#include "sources/clipart/collection_prompts.h"
#include "sources/thumbs/viewer_options.h"

namespace sources {

class TFrameEntradaSingle;

// The decisions of a resource kind's collections frame: the tree of its collections (the
// predefined ones first, under the root "Colecciones"), the browser filtered to the selected
// one, removing a downloaded collection with its files, and installing one downloaded from the
// collections page.
class TCollectionTree {
 public:
  static constexpr const char* kRootText = "Colecciones";
  static constexpr int kRoot = -1;

  TCollectionTree(const std::filesystem::path& folder, TViewerClass viewerClass,
                  const std::vector<std::string>& extensions, TFrameEntradaSingle& browser,
                  ICollectionPrompts& prompts, ICollectionDownload& download);

  const std::vector<std::string>& Collections() const { return FNodes; }
  int Selected() const { return FSelected; }
  // The root changes no filter; a collection shows its pictures alone.
  void Select(int node);
  // The first collection (the predefined one) cannot be removed.
  bool CanRemove(int node) const;
  void RemoveCollection(int node);
  void RemoveCollectionNamed(const std::string& name);
  // The collections page's file download.
  void DownloadCollection(const std::string& address);

  Tclipartmanager& Manager() { return FManager; }
  // The tree's nodes or selection changed.
  std::function<void()> OnChanged;

 private:
  void Changed();
  void Download(const std::string& address, const std::string& name);
  std::vector<std::string> Install(const std::filesystem::path& zip, const std::string& name);
  void ShowNewViewers(const std::vector<std::string>& files);
  void SelectCollection(const std::string& name);

  std::vector<std::string> FExtensions;
  TViewerClass FViewerClass;
  TFrameEntradaSingle& FBrowser;
  ICollectionPrompts& FPrompts;
  ICollectionDownload& FDownload;
  Tclipartmanager FManager;
  std::vector<std::string> FNodes;
  int FSelected = kRoot;
};

}  // namespace sources
