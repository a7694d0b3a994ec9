/*
 * Shows a folder's collections as a tree and lets the user pick one, remove one or fetch more from
 * a web page. Clicks in the tree become node numbers for the model in FTree, which asks its
 * questions and reports download progress through TPrompts. The model answers a change by calling
 * OnChanged, which rebuilds the whole tree, and FFilling keeps that rebuild from being taken for a
 * click. The web browser exists only once ShowWebPage has made it, and each file it downloads is
 * handed to the same model.
 */
#include "sources/ui/frm_collection.h"

#include <QGroupBox>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/frm_progress_bar_he.h"
#include "foundation/ui/named_control.h"
#include "platform/unhandled.h"

namespace sources {

using foundation::NamedControl;

// The questions and messages in the program's message boxes, the download in its progress
// window (without a cancel button).
class TFrmCollection::TPrompts : public ICollectionPrompts {
 public:
  explicit TPrompts(QWidget* owner) : FOwner(owner) {}
  // An answer other than Yes, such as closing the box, counts as a refusal.
  bool Ask(const std::string& question) override {
    return foundation::DialogRunner().MessageDlg(
               QString::fromStdString(question), foundation::TMsgDlgType::mtConfirmation,
               QMessageBox::Yes | QMessageBox::No, FOwner) == QMessageBox::Yes;
  }
  void ShowError(const std::string& text) override {
    foundation::DialogRunner().MessageDlg(
        QString::fromStdString(text), foundation::TMsgDlgType::mtError, QMessageBox::Ok, FOwner);
  }
  // The three progress methods keep no pointer to the window but fetch it by the same call, so
  // they count on getting the same one back. The range is set before the position, so a new run
  // starts at 0 of maximum whatever the last run left there.
  void StartProgress(const std::string& title, int maximum) override {
    foundation::TFRMProgressBarHE& progress = foundation::GetProgressBarHE(false);
    progress.SetTitle(QString::fromStdString(title));
    progress.SetMin(0);
    progress.SetMax(maximum);
    progress.SetPosition(0);
    progress.show();
  }
  void SetProgress(int position) override {
    foundation::GetProgressBarHE(false).SetPosition(position);
  }
  void EndProgress() override { foundation::GetProgressBarHE(false).hide(); }

 private:
  QWidget* FOwner;
};

// The prompts and the download are made in the initialiser list because FTree takes references to
// both further down. The header declares FTree after them, so it is also destroyed before them;
// keep that order when adding members.
TFrmCollection::TFrmCollection(QWidget* parent, const std::filesystem::path& folder,
                               TViewerClass viewerClass, const std::vector<std::string>& extensions,
                               TFrameEntradaSingle& browser, TEmbeddedBrowserFactory browserFactory)
    : QWidget(parent),
      FPrompts(std::make_unique<TPrompts>(this)),
      FDownload(std::make_unique<THttpCollectionDownload>(Tclipartmanager::kMaxZipBytes)),
      FBrowserFactory(std::move(browserFactory)) {
  setObjectName(QStringLiteral("TFrmCollection"));
  auto* layout = new QVBoxLayout(this);
  P = NamedControl(new QGroupBox(QStringLiteral("Descargar nuevas colecciones"), this), "P");
  PWebBrowser = NamedControl(new QWidget(P), "PWebBrowser");
  (new QVBoxLayout(P))->addWidget(PWebBrowser);
  // Empty for now, but needed: ShowWebPage adds the browser through PWebBrowser->layout(), which
  // would be null without it.
  new QVBoxLayout(PWebBrowser);
  PCollections =
      NamedControl(new QGroupBox(QStringLiteral("Colleciones disponibles"), this), "PCollections");
  TVCollections = NamedControl(new QTreeWidget(PCollections), "TVCollections");
  TVCollections->setHeaderHidden(true);
  TVCollections->setContextMenuPolicy(Qt::CustomContextMenu);
  (new QVBoxLayout(PCollections))->addWidget(TVCollections);
  contcollection = NamedControl(new QWidget(this), "contcollection");
  layout->addWidget(P);
  layout->addWidget(PCollections);
  // The stretch of 1 gives the spare height to contcollection; the two panels above have none.
  layout->addWidget(contcollection, 1);
  PUMCollec = NamedControl(new QMenu(this), "PUMCollec");
  MIRemovecollec = PUMCollec->addAction(QStringLiteral("Eliminar"));
  MIRemovecollec->setObjectName(QStringLiteral("MIRemovecollec"));
  connect(MIRemovecollec, &QAction::triggered, this, [this] { MIRemovecollecClick(); });
  connect(TVCollections, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // Decided afresh at each opening, from the tree's current node and not from the point clicked.
    MIRemovecollec->setVisible(PopupOffersRemove());
    // The tree reports the point in its viewport's coordinates, so it is mapped from the viewport
    // and not from the tree widget.
    PUMCollec->popup(TVCollections->viewport()->mapToGlobal(at));
  });
  FTree = std::make_unique<TCollectionTree>(folder, std::move(viewerClass), extensions, browser,
                                            *FPrompts, *FDownload);
  // Set only after the model is built, so the first filling is done by hand below.
  FTree->OnChanged = [this] { FillTree(); };
  connect(TVCollections, &QTreeWidget::currentItemChanged, this, [this] { TVCollectionsChange(); });
  FillTree();
}

// Defined here, where TPrompts is complete: the header only declares it, and unique_ptr cannot
// delete an incomplete type.
TFrmCollection::~TFrmCollection() = default;

// Children are added in the order of Collections(), so a child's index is the model's number for
// that collection. A Selected() of 2 makes the third child current, and a negative one makes the
// root current.
void TFrmCollection::FillTree() {
  // Both clear() and setCurrentItem() emit currentItemChanged. Without the flag, they would call
  // Select() on the model while it is still reporting its change.
  FFilling = true;
  TVCollections->clear();
  auto* root = new QTreeWidgetItem(TVCollections, {QString::fromUtf8(TCollectionTree::kRootText)});
  for (const std::string& name : FTree->Collections())
    new QTreeWidgetItem(root, {QString::fromStdString(name)});
  root->setExpanded(true);
  const int selected = FTree->Selected();
  TVCollections->setCurrentItem(selected >= 0 ? root->child(selected) : root);
  FFilling = false;
}

// The reverse of the numbering in FillTree: the third child gives 2, while the root, or no current
// item at all, gives kRoot. The cast is there because indexOfChild takes a non-const pointer; the
// item is not changed.
int TFrmCollection::SelectedNode() const {
  const QTreeWidgetItem* item = TVCollections->currentItem();
  if (item == nullptr || item->parent() == nullptr) return TCollectionTree::kRoot;
  return item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item));
}

void TFrmCollection::TVCollectionsChange() {
  if (FFilling) return;
  platform::RunGuarded("TFrmCollection.TVCollectionsChange",
                       [&] { FTree->Select(SelectedNode()); });
}

bool TFrmCollection::PopupOffersRemove() const { return FTree->CanRemove(SelectedNode()); }

// Nothing here takes the node out of the tree; the view follows only when the model calls
// OnChanged.
void TFrmCollection::MIRemovecollecClick() {
  platform::RunGuarded("TFrmCollection.MIRemovecollecClick",
                       [&] { FTree->RemoveCollection(SelectedNode()); });
}

// Leaves contcollection as it is, so only the two upper panels come and go.
void TFrmCollection::SetDownloadPanelVisible(bool visible) {
  P->setVisible(visible);
  PCollections->setVisible(visible);
}

void TFrmCollection::ShowWebPage(const QString& address) {
  // A second call replaces the browser kept from the first.
  FWebBrowser = FBrowserFactory(PWebBrowser);
  // Without a browser the collections page cannot show, as after a navigation error.
  if (!FWebBrowser) {
    P->hide();
    return;
  }
  PWebBrowser->layout()->addWidget(FWebBrowser->Widget());
  // The handlers are set before Navigate, so that an event raised early in the load already finds
  // them.
  FWebBrowser->OnFileDownload = [this](const QString& file) {
    platform::RunGuarded("TFrmCollection.DownloadCollection",
                         [&] { FTree->DownloadCollection(file.toStdString()); });
  };
  FWebBrowser->OnNavigationError = [this] { P->hide(); };
  // Once one document has loaded, later navigation errors no longer hide the panel; only a failure
  // before that does.
  FWebBrowser->OnDocumentComplete = [this] { FWebBrowser->OnNavigationError = nullptr; };
  FWebBrowser->Navigate(address);
}

}  // namespace sources
