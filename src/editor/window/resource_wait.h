#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "editor/facade/resource_browsers.h"
#include "platform/timer.h"

namespace editor {

// What the window shows while it waits for its resource browsers.
class IResourceWaitView {
 public:
  virtual ~IResourceWaitView() = default;
  virtual void SetWindowEnabled(bool enabled) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // Page 0 is a cover.
  virtual bool FirstPageIsCover() const = 0;
  virtual void PagesChanged() = 0;
  virtual void ShowCoversTab() = 0;
  // "Predefinidas" when "Mis plantillas" is chosen.
  virtual void ChoosePredefinedTemplates() = 0;
  virtual void HideCollectionDownloads() = 0;
  // The web pages of cliparts, frames, vector shapes and masks.
  virtual void ShowCollectionPages(const std::array<std::string, 4>& pages) = 0;
};

// The load state of the window's eight resource browsers and the 300 ms timer that keeps the
// window disabled until every one has loaded: the user could drop from a half-filled browser
// otherwise.
class TResourceWait {
 public:
  static constexpr int kBrowserCount = 8;
  static constexpr int kWaitIntervalMs = 300;

  explicit TResourceWait(IResourceWaitView& view);

  // The sort kind a browser gets once loaded: covers and templates by number, the user's
  // templates by date, backgrounds only laid out again, the rest by name.
  static int SortKindOf(TBrowserKind kind);
  // The name of the tab that shows the browser.
  static const char* TabOf(TBrowserKind kind);
  // The collection tabs to drop for the kinds a product lacks: "Cliparts", "Marcos",
  // "Máscaras", "Formas".
  static std::vector<std::string> AbsentTabs(bool cliparts, bool frames, bool masks, bool shapes);

  // A template or project starts opening.
  void ClearLoaded();
  void ClearLoaded(TBrowserKind kind) { FLoaded[Index(kind)] = false; }
  void BrowserLoaded(TBrowserKind kind, int viewerCount);
  bool Loaded(TBrowserKind kind) const { return FLoaded[Index(kind)]; }
  bool HasItems(TBrowserKind kind) const { return FHasItems[Index(kind)]; }
  bool AllLoaded() const;

  // The first activation after a load starts waiting; batch mode hides the collection
  // downloads, otherwise they show the load request's pages.
  void Start(bool batchMode, const std::array<std::string, 4>& collectionPages);
  bool Waiting() const { return FTimer->Enabled(); }
  void Tick();

 private:
  static size_t Index(TBrowserKind kind) { return static_cast<size_t>(kind); }
  void Finish(bool cover);

  IResourceWaitView& FView;
  std::array<bool, kBrowserCount> FLoaded{};
  std::array<bool, kBrowserCount> FHasItems{};
  bool FBatchMode = false;
  bool FBusyShown = false;
  std::array<std::string, 4> FCollectionPages;
  std::unique_ptr<platform::TTimer> FTimer;
};

}  // namespace editor
