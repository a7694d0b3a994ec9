#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "editor/window/map_snapshots.h"

class QPushButton;
class QTabWidget;
class QWidget;

namespace sources {
class TFrameEntradaSingle;
class TFrmPicasa;
class TFrmPicasaView;
class TThumbnailView;
class TThumbnailViewer;
}  // namespace sources

namespace editor {

// The tabs "PICASA" (the web photo search) and "GoogleMaps" (map snapshots), offered only when
// the program was started with "/FACEBOOK". Their photos are set up as the explorer's are.
class TWebPhotoTabs : public QObject {
  Q_OBJECT

 public:
  using TViewerSetup = std::function<void(sources::TThumbnailViewer& viewer)>;

  TWebPhotoTabs(QTabWidget& pager, const TViewerSetup& setupPhoto);
  ~TWebPhotoTabs() override;

  sources::TFrmPicasa& Search() { return *FSearch; }
  sources::TFrameEntradaSingle& MapPhotos() { return *FMapPhotos; }
  TMapSnapshots& Snapshots() { return *FSnapshots; }

 private:
  void BuildSearch(QTabWidget& pager, const TViewerSetup& setupPhoto);
  void BuildMap(QTabWidget& pager, const TViewerSetup& setupPhoto);

  std::unique_ptr<sources::TFrmPicasa> FSearch;
  std::unique_ptr<sources::TFrameEntradaSingle> FMapPhotos;
  std::unique_ptr<TMapSnapshots> FSnapshots;
  sources::TFrmPicasaView* FSearchView = nullptr;
  sources::TThumbnailView* FMapView = nullptr;
};

}  // namespace editor
