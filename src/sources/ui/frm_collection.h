#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sources/clipart/collection_tree.h"
#include "sources/ui/embedded_browser.h"

class QMenu;
class QAction;
class QTreeWidget;
class QGroupBox;

namespace sources {

class TFrameEntradaSingle;

// A resource kind's collections beside its browser: the tree of collections, its "Eliminar"
// entry, and the page of new collections whose downloads install themselves. The decisions are
// the tree model's; this frame shows them and asks through the program's dialogs.
class TFrmCollection : public QWidget {
  Q_OBJECT

 public:
  TFrmCollection(QWidget* parent, const std::filesystem::path& folder, TViewerClass viewerClass,
                 const std::vector<std::string>& extensions, TFrameEntradaSingle& browser,
                 TEmbeddedBrowserFactory browserFactory = WebEngineBrowserFactory());
  ~TFrmCollection() override;

  // Hidden in the batch mode; the page is shown once the resources are loaded.
  void SetDownloadPanelVisible(bool visible);
  void ShowWebPage(const QString& address);
  TCollectionTree& Tree() { return *FTree; }
  IEmbeddedBrowser* WebBrowser() { return FWebBrowser.get(); }

  // Whether the popup offers "Eliminar" for the selected node.
  bool PopupOffersRemove() const;
  void MIRemovecollecClick();

  QGroupBox* P;
  QWidget* PWebBrowser;
  QGroupBox* PCollections;
  QTreeWidget* TVCollections;
  QMenu* PUMCollec;
  QAction* MIRemovecollec;
  QWidget* contcollection;

 private:
  void FillTree();
  void TVCollectionsChange();
  int SelectedNode() const;

  class TPrompts;
  std::unique_ptr<TPrompts> FPrompts;
  std::unique_ptr<ICollectionDownload> FDownload;
  std::unique_ptr<TCollectionTree> FTree;
  TEmbeddedBrowserFactory FBrowserFactory;
  std::unique_ptr<IEmbeddedBrowser> FWebBrowser;
  bool FFilling = false;
};

}  // namespace sources
