#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "editor/composition/composition_counts.h"
#include "editor/composition/wizard_dialogs.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

namespace editor {

class TButImaMiniOld;
class TButImaOld;
class TFrmAutoFolders;

// The older composition wizard's photos: the folder tree and drive box, the picker of the
// folder's photos, the photos of the inner pages on "Imágenes del libro" and the cover's front
// and back photos on "Imágenes de la tapa". The photos are the wizard's; the tiles show them.
class TFrmAutoOldPhotos : public QWidget {
 public:
  static constexpr const char* kBodyPage = "Imágenes del libro";
  static constexpr const char* kCoverPage = "Imágenes de la tapa";

  TFrmAutoOldPhotos(QWidget* parent, TChosenPhotos& body, TChosenPhotos& covers,
                    IWizardDialogs& dialogs, std::vector<std::filesystem::path> drives);

  TFrmAutoFolders& Folders() { return *FFolders; }
  void LoadFolder(const std::filesystem::path& folder);
  // The tiles go before the wizard lets its photos go.
  void FreeChosenTiles();

  // The inner pages' photos changed (true) or the cover's (false).
  std::function<void(bool body)> OnPhotosChanged;

  QScrollArea* SBImas;
  QLabel* LSelected;
  QPushButton* BSelectAll;
  QPushButton* BDeselectAll;
  QTabWidget* PCImas;
  QScrollArea* SBCos;
  QLabel* LContCos;
  QPushButton* BAddBody;
  QPushButton* BTrashCos;
  QScrollArea* SBTapa;
  QScrollArea* SBContraTapa;
  QPushButton* BAddTapa;
  QPushButton* BAddContraTapa;
  QPushButton* BTrashTapas;

 private:
  QPushButton* NewButton(const char* name, const char* caption, void (TFrmAutoOldPhotos::*click)());
  std::vector<TTilePhoto*> PickerPhotos() const;
  void FreePickerTiles();
  void PickerChanged();
  void ShowBody();
  void ShowCovers();
  void BSelectAllClick();
  void BDeselectAllClick();
  void BAddBodyClick();
  void BTrashCosClick();
  void BAddTapaClick() { AddCover(false); }
  void BAddContraTapaClick() { AddCover(true); }
  void AddCover(bool backCover);
  void BTrashTapasClick();
  void Changed(bool body);

  TChosenPhotos& FBody;
  TChosenPhotos& FCovers;
  IWizardDialogs& FDialogs;
  TFrmAutoFolders* FFolders;
  std::vector<TButImaOld*> FPicker;
  std::vector<TButImaMiniOld*> FBodyTiles;
  std::vector<TButImaMiniOld*> FCoverTiles;
};

}  // namespace editor
