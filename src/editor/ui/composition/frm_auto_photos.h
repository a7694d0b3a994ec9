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

namespace editor {

class TButIma;
class TButImaMini;
class TFrmAutoFolders;

// The photos step of the composition wizard: the folder tree and drive box, the picker of the
// folder's photos, the list of chosen photos in the order they fill the album, their counters
// and buttons. The chosen photos are the wizard's; the tiles here only show them.
class TFrmAutoPhotos : public QWidget {
 public:
  TFrmAutoPhotos(QWidget* parent, TChosenPhotos& photos, IWizardDialogs& dialogs,
                 std::vector<std::filesystem::path> drives);

  TFrmAutoFolders& Folders() { return *FFolders; }
  // The folder's JPG, TIF and BMP photos by picture date, each a picker tile.
  void LoadFolder(const std::filesystem::path& folder);
  bool Loaded() const { return FLoaded; }
  // The chosen tiles go before the wizard lets its photos go, and come back from what is left.
  void FreeChosenTiles();
  void ShowChosen();

  // The magnifier of a picker tile.
  std::function<void(TButIma& tile)> OnEnlarge;

  QScrollArea* SBIMas;
  QScrollArea* SBCos;
  QLabel* LSelected;
  QLabel* LContCos;
  QLabel* LContDestaca;
  QPushButton* BSelectAll;
  QPushButton* BDeselectAll;
  QPushButton* BAddBody;
  QPushButton* BTrashCos;
  QPushButton* BRemove;
  QPushButton* BSelectAllCos;
  QPushButton* BDeselectAllCos;
  QPushButton* BInvertCos;
  QPushButton* BRotateL;
  QPushButton* BRotateR;
  QPushButton* BOrdenaData;
  QPushButton* BOrdenaNom;

 private:
  QPushButton* NewButton(const char* name, const char* caption, void (TFrmAutoPhotos::*click)());
  std::vector<TTilePhoto*> PickerPhotos() const;
  std::vector<TTilePhoto*> ChosenPhotos() const;
  void FreePickerTiles();
  void PickerChanged();
  void ChosenChanged();
  void AddChosenTile(TChosenPhoto& photo);
  void BSelectAllClick();
  void BDeselectAllClick();
  void BAddBodyClick();
  void BTrashCosClick();
  void BRemoveClick();
  void BSelectAllCosClick();
  void BDeselectAllCosClick();
  void BInvertCosClick();
  void BRotateLClick() { Rotate(false); }
  void BRotateRClick() { Rotate(true); }
  void Rotate(bool right);
  void BOrdenaDataClick();
  void BOrdenaNomClick();
  void ShowFeaturedTip();

  TChosenPhotos& FPhotos;
  IWizardDialogs& FDialogs;
  TFrmAutoFolders* FFolders;
  std::vector<TButIma*> FPicker;
  std::vector<TButImaMini*> FChosen;
  bool FLoaded = false;
};

}  // namespace editor
