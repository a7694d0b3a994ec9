#pragma once

#include <QDialog>
#include <filesystem>
#include <memory>

#include "sources/map/wnd_google_maps_model.h"
#include "sources/ui/map_view_widget.h"

class QLineEdit;
class QPushButton;

namespace foundation {
class TLinkedTranslator;
}

namespace sources {

// The map window ("Captura el mapa"): a place found on the map service's map in the window's
// own page, and a snapshot of what it shows for the album. The decisions are the model's; the
// web view comes from a factory so that tests can stand in for it.
class TWNDGoogleMaps : public QDialog {
  Q_OBJECT

 public:
  // The process's window, made on first use with the installation's settings and the
  // factory's view (later calls ignore their arguments); raises what the settings raise.
  // Deleting it makes the next call build a new one.
  static TWNDGoogleMaps& GetInstance(TMapViewFactory factory = WebEngineMapViewFactory());

  TWNDGoogleMaps(TWNDGoogleMapsModel::TSettings settings, TMapViewFactory factory,
                 QWidget* parent = nullptr);
  ~TWNDGoogleMaps() override;

  // Shows the window modally (the program's dialog runner): Accepted for "Aceptar".
  int Execute();
  // The view's picture as a JPEG file; false when it shows nothing.
  bool SaveSnapshot(const std::filesystem::path& file);

  TWNDGoogleMapsModel& Model() { return *FModel; }

  QWidget* WB;
  QLineEdit* ESearch;
  QPushButton* BSearch;
  QPushButton* BControls;
  QPushButton* BCancel;
  QPushButton* BOk;

  foundation::TLinkedTranslator* siLangLinked1;

 private:
  void BSearchClick();
  void ShowError(const std::string& text);

  std::unique_ptr<IMapViewWidget> FView;
  std::unique_ptr<TWNDGoogleMapsModel> FModel;
};

}  // namespace sources
