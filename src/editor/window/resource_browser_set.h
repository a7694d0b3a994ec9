#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/facade/resource_browsers.h"

namespace sources {
class TFrameEntradaSingle;
class TThumbnailViewer;
}  // namespace sources

namespace editor {

// The editor window's thumbnail browsers, one per resource kind, as the facade prepares and
// fills them. Each is sorted by its kind once it has loaded; a kind never prepared has nothing to
// fill.
class TResourceBrowserSet : public IResourceBrowsers {
 public:
  static constexpr int kBrowserCount = 8;
  // Silhouettes are tinted opaque black.
  static constexpr uint32_t kSilhouetteTint = 0xFF000000u;

  TResourceBrowserSet();
  ~TResourceBrowserSet() override;

  // nullptr until the facade has prepared it.
  sources::TFrameEntradaSingle* Browser(TBrowserKind kind) const;

  void Prepare(const TBrowserSetup& setup) override;
  void LoadFolder(TBrowserKind kind, const std::vector<std::string>& extensions,
                  bool signedOnly) override;
  void LoadFileList(TBrowserKind kind, const std::vector<std::filesystem::path>& files,
                    bool signedOnly) override;
  std::vector<std::string> ReadFolderConfigNames(const std::filesystem::path& file) override;

  // A browser is prepared for an opening: its loaded report is yet to come.
  std::function<void(TBrowserKind kind)> OnPrepared;
  // A browser was made: the window shows it in the kind's tab.
  std::function<void(TBrowserKind kind, sources::TFrameEntradaSingle& browser)> OnCreated;
  // A browser has loaded and been sorted.
  std::function<void(TBrowserKind kind, int viewerCount)> OnLoaded;
  // A viewer joined a browser.
  std::function<void(TBrowserKind kind, sources::TThumbnailViewer& viewer)> OnViewerCreated;

 private:
  struct TEntry {
    std::unique_ptr<sources::TFrameEntradaSingle> Browser;
    std::filesystem::path Folder;
  };
  TEntry& Entry(TBrowserKind kind) { return FEntries[static_cast<size_t>(kind)]; }
  sources::TFrameEntradaSingle& Create(TBrowserKind kind);

  std::array<TEntry, kBrowserCount> FEntries;
};

}  // namespace editor
