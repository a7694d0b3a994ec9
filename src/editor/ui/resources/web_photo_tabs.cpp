/*
 * Builds two tabs of web pictures, a photo search and a page of map snapshots, and adds them to
 * the pager. Each tab pairs a browser object held here with a view that shows it, and the same
 * setup function is given to both for their viewers. On the map page, a button click goes to the
 * snapshots object, which works through the callbacks installed here to show the map window and
 * save its picture.
 */
#include "editor/ui/resources/web_photo_tabs.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/named_control.h"
#include "packages/package.h"
#include "platform/unhandled.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/ui/busy_cursor.h"
#include "sources/ui/frm_picasa_view.h"
#include "sources/ui/thumbnail_view.h"
#include "sources/ui/viewer_drag.h"
#include "sources/ui/wnd_google_maps.h"
#include "sources/websearch/frm_picasa.h"

namespace editor {

using foundation::NamedControl;

namespace {

void Draggable(sources::TThumbnailView* view) {
  // The handler is stored in the very view it captures, so the pointer stays valid as long as the
  // handler exists.
  view->OnStartDrag = [view](sources::TThumbnailViewer& viewer) {
    sources::StartViewerDrag(view, viewer);
  };
}

}  // namespace

TWebPhotoTabs::TWebPhotoTabs(QTabWidget& pager, const TViewerSetup& setupPhoto) : QObject(&pager) {
  BuildSearch(pager, setupPhoto);
  BuildMap(pager, setupPhoto);
}

TWebPhotoTabs::~TWebPhotoTabs() {
  // The views draw the browsers that go with this object.
  delete FSearchView;
  delete FMapView;
}

void TWebPhotoTabs::BuildSearch(QTabWidget& pager, const TViewerSetup& setupPhoto) {
  FSearch = std::make_unique<sources::TFrmPicasa>(sources::TFrmPicasa::InstalledFeedBase(),
                                                  packages::TPackage::GetTempDir());
  // The setup is installed before the view is made and before the tab can be used.
  FSearch->FrameEntradaSingle1().OnViewerAnnounced = setupPhoto;
  FSearchView = NamedControl(new sources::TFrmPicasaView(*FSearch), "pgPicasa");
  Draggable(FSearchView->FrameEntradaSingle1);
  pager.addTab(FSearchView, QStringLiteral("PICASA"));
}

void TWebPhotoTabs::BuildMap(QTabWidget& pager, const TViewerSetup& setupPhoto) {
  FMapPhotos = std::make_unique<sources::TFrameEntradaSingle>();
  // The snapshots object works on FMapPhotos, so the browser is made first; as the later member it
  // is also destroyed first.
  FSnapshots = std::make_unique<TMapSnapshots>(*FMapPhotos);
  FSnapshots->SetupViewer = setupPhoto;
  FSnapshots->OnBusy = sources::ShowBusyCursor;
  // The result is true only when the map window was accepted. A missing installation is reported
  // to the user and gives false, the same as closing the window without accepting.
  FSnapshots->Execute = [&pager] {
    if (!sources::TWNDGoogleMapsModel::Installed()) {
      foundation::DialogRunner().MessageDlg(
          QString::fromUtf8(sources::TWNDGoogleMapsModel::kUnavailable),
          foundation::TMsgDlgType::mtInformation, QMessageBox::Ok, &pager);
      return false;
    }
    return sources::TWNDGoogleMaps::GetInstance().Execute() == QDialog::Accepted;
  };
  // This asks the same single map window that Execute showed, so the picture comes from the map
  // the user has just chosen.
  FSnapshots->SaveSnapshot = [](const std::filesystem::path& file) {
    return sources::TWNDGoogleMaps::GetInstance().SaveSnapshot(file);
  };
  auto* tab = NamedControl(new QWidget, "pggooglemaps");
  auto* layout = new QVBoxLayout(tab);
  auto* search = NamedControl(new QPushButton(QStringLiteral("Buscar"), tab), "BGoogleMaps");
  layout->addWidget(search);
  FMapView =
      NamedControl(new sources::TThumbnailView(*FMapPhotos, tab), "FrameEntradaSingleGoogleMaps");
  Draggable(FMapView);
  layout->addWidget(FMapView, 1);
  // With this object as context, Qt drops the connection when the object is destroyed, so no later
  // click reaches the snapshots.
  connect(search, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFormDocHE2.BGoogleMapsClick",
                         [this] { FSnapshots->BGoogleMapsClick(); });
  });
  pager.addTab(tab, QStringLiteral("GoogleMaps"));
}

}  // namespace editor
