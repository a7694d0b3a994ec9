#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/ui/collection_tabs.h"
#include "editor/window/post_drop_focus.h"
#include "editor/window/resource_browser_set.h"
#include "editor/window/resource_drops.h"
#include "editor/window/resource_viewers.h"
#include "editor/window/resource_wait.h"

class QTabWidget;
class QWidget;

namespace album {
class TDocument;
class IDragSource;
}  // namespace album

namespace sources {
class TFrameExplorerImas2;
class TFrameExplorerImas2View;
class TThumbnailView;
}  // namespace sources

namespace editor {

class ApplicationFacadeHE;
class TFrameSelectColor;
class TOptionsTab;
class TTemplatesTab;
class TWebPhotoTabs;

// The editor window's resource tabs: the browsers the facade fills, shown in their tabs (the
// templates beside their filters, the collections beside their trees), the toolbox of new text
// and picture boxes, the backgrounds' colour frame, the product options, the web photo tabs
// when asked for, the wait until every browser has loaded and the album's drop notifications.
class TResourceTabsPanel : public QObject, private IResourceWaitView {
  Q_OBJECT

 public:
  // webPhotoSources: the tabs "PICASA" and "GoogleMaps" (the program's "/FACEBOOK").
  TResourceTabsPanel(QTabWidget& pager, ApplicationFacadeHE& facade, QWidget& window,
                     bool webPhotoSources);
  ~TResourceTabsPanel() override;

  // Removes the tabs of the collection kinds the product lacks.
  void SetResourceTabs(bool cliparts, bool frames, bool masks, bool shapes);
  // savedProject and projectName: what the options panel lists and titles the window with.
  void BindDocument(album::TDocument& document, bool savedProject, const std::string& projectName);
  // After the window's own page handlers are set: the templates follow the page too.
  void FollowPages(album::TDocument& document);
  void ReleaseDocument(album::TDocument& document);
  // After a load: the explorer shows the project's photo folder, else the picker's, else the
  // desktop folder, which becomes the album's photo folder.
  void OpenPhotoFolder();
  // The first activation after a load.
  void StartWaiting(bool batchMode, const std::array<std::string, 4>& collectionPages);
  // The zone of the current page a dropped picture goes to, -1 when cancelled.
  int AskBackgroundZone(album::TDocument* document, const std::string& file,
                        bool isBackgroundResource);

  TResourceWait& Wait() { return FWait; }
  TResourceBrowserSet& Browsers() { return FBrowsers; }
  TFrameSelectColor& ColourFrame() { return *FColourFrame; }
  sources::TFrameExplorerImas2& Explorer() { return *FExplorer; }
  TTemplatesTab& Templates() { return *FTemplatesTab; }
  TOptionsTab& Options() { return *FOptionsTab; }
  TCollectionTabs& Collections() { return FCollections; }
  // nullptr without the web photo sources.
  TWebPhotoTabs* WebPhotos() { return FWebPhotos; }
  // The window's pages-changed handler.
  std::function<void()> OnPagesChanged;

 private:
  // --- IResourceWaitView ---
  void SetWindowEnabled(bool enabled) override;
  void SetBusyCursor(bool busy) override;
  bool FirstPageIsCover() const override;
  void PagesChanged() override;
  void ShowCoversTab() override;
  void ChoosePredefinedTemplates() override;
  void HideCollectionDownloads() override;
  void ShowCollectionPages(const std::array<std::string, 4>& pages) override;

  QWidget* AddTab(const char* name, const char* caption);
  QWidget& PageOf(TBrowserKind kind) const;
  QWidget& HostOf(TBrowserKind kind, sources::TFrameEntradaSingle& browser);
  void SetupPhotoViewer(sources::TThumbnailViewer& viewer);
  void TemplatesFollowPage();
  void ShowBrowser(TBrowserKind kind, sources::TFrameEntradaSingle& browser);
  void BuildToolbox(QWidget& tab);
  void BuildExplorer(QWidget& tab);
  TResourceViewers::TZoneQuestion ZoneQuestion();
  void DropBegin(bool begin);
  void DropText(album::TDocument& document, const album::IDragSource& source,
                platform::TFloatPoint at);
  void DropColour(album::TDocument& document, const album::IDragSource& source);
  void Focus(TDropFocus focus);

  QTabWidget& FPager;
  ApplicationFacadeHE& FFacade;
  QWidget& FWindow;
  QWidget* FCovers = nullptr;
  QWidget* FTemplates = nullptr;
  QWidget* FBackgrounds = nullptr;
  QWidget* FCliparts = nullptr;
  QWidget* FFrames = nullptr;
  QWidget* FMasks = nullptr;
  QWidget* FShapes = nullptr;
  TFrameSelectColor* FColourFrame = nullptr;
  std::unique_ptr<TTemplatesTab> FTemplatesTab;
  std::unique_ptr<TOptionsTab> FOptionsTab;
  TCollectionTabs FCollections;
  TWebPhotoTabs* FWebPhotos = nullptr;
  std::vector<sources::TThumbnailView*> FViews;
  std::unique_ptr<sources::TFrameExplorerImas2> FExplorer;
  sources::TFrameExplorerImas2View* FExplorerView = nullptr;
  TResourceBrowserSet FBrowsers;
  TResourceWait FWait;
  TResourceDrops FDrops;
  TPostDropFocus FFocus;
  album::TDocument* FDocument = nullptr;
};

}  // namespace editor
