#pragma once

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/window/post_drop_focus.h"
#include "editor/window/resource_browser_set.h"
#include "editor/window/resource_drops.h"
#include "editor/window/resource_viewers.h"
#include "editor/window/resource_wait.h"

class QLabel;
class QTabWidget;
class QWidget;

namespace album {
class TDocument;
class IDragSource;
}  // namespace album

namespace sources {
class TFrameExplorerImas2;
class TFrameExplorerImas2View;
class TFrmCollection;
class TThumbnailView;
}  // namespace sources

namespace editor {

class ApplicationFacadeHE;
class TFrameSelectColor;

// The editor window's resource tabs: the browsers the facade fills, shown in their tabs, the
// toolbox of new text and picture boxes, the backgrounds' colour frame, the wait until every
// browser has loaded and the album's drop notifications.
class TResourceTabsPanel : public QObject, private IResourceWaitView {
  Q_OBJECT

 public:
  TResourceTabsPanel(QTabWidget& pager, ApplicationFacadeHE& facade, QWidget& window);
  ~TResourceTabsPanel() override;

  // Removes the tabs of the collection kinds the product lacks.
  void SetResourceTabs(bool cliparts, bool frames, bool masks, bool shapes);
  void BindDocument(album::TDocument& document);
  void ReleaseDocument(album::TDocument& document);
  // The first activation after a load.
  void StartWaiting(bool batchMode, const std::array<std::string, 4>& collectionPages);
  // A collection frame beside its kind's browser, showing the load request's web page of that
  // index once every browser has loaded.
  void HostCollection(size_t page, sources::TFrmCollection& collection);
  // The zone of the current page a dropped picture goes to, -1 when cancelled.
  int AskBackgroundZone(album::TDocument* document, const std::string& file,
                        bool isBackgroundResource);

  TResourceWait& Wait() { return FWait; }
  TResourceBrowserSet& Browsers() { return FBrowsers; }
  TFrameSelectColor& ColourFrame() { return *FColourFrame; }
  sources::TFrameExplorerImas2& Explorer() { return *FExplorer; }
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
  QTabWidget* FTemplates = nullptr;
  QWidget* FBackgrounds = nullptr;
  QWidget* FCliparts = nullptr;
  QWidget* FFrames = nullptr;
  QWidget* FMasks = nullptr;
  QWidget* FShapes = nullptr;
  TFrameSelectColor* FColourFrame = nullptr;
  std::vector<std::pair<size_t, sources::TFrmCollection*>> FCollections;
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
