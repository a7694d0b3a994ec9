/*
 * Lets the user pick photos from a folder, gather them in FPhotos and then select, rotate, sort or
 * remove them there. A folder change fills the left box with picker tiles, which hold their own
 * photos; the right box has one tile for each photo shown from FPhotos. The button handlers change
 * the photos through TPhotoChoice or TChosenPhotoOrder, then call PickerChanged or ChosenChanged
 * to bring counters, buttons and tiles up to date. Where photos leave the list or change places,
 * the chosen tiles are made anew.
 */
#include "editor/ui/frm_auto_photos.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "editor/composition/chosen_photo_order.h"
#include "editor/composition/photo_choice.h"
#include "editor/ui/but_ima.h"
#include "editor/ui/but_ima_mini.h"
#include "editor/ui/form_alert_auto_fill.h"
#include "editor/ui/frm_auto_folders.h"
#include "editor/ui/tile_box.h"
#include "editor/ui/wait_cursor.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/guarded_button.h"
#include "foundation/ui/named_control.h"
#include "sources/explorer/fitxer.h"

namespace editor {
namespace {

constexpr int kTileColumns = 2;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Both boxes get columns of TButIma's width, also the one that holds the TButImaMini tiles. The
// content widget keeps the size set by code, since the box does not resize it.
QScrollArea* TileBox(QWidget* parent, const char* name) {
  auto* box = foundation::NamedControl(new QScrollArea(parent), name);
  box->setWidgetResizable(false);
  TTileBox::Configure(*box, kTileColumns, TButIma::kWidth);
  return box;
}

// Rows of two buttons under a box; a row may hold one.
QGridLayout* ButtonGrid(std::initializer_list<std::pair<QPushButton*, QPushButton*>> rows) {
  // The grid has no parent here; the addLayout call it is passed to takes it over.
  auto* grid = new QGridLayout;
  int row = 0;
  for (const auto& [left, right] : rows) {
    grid->addWidget(left, row, 0);
    // A null right button leaves the second column of that row empty, as under BAddBody and
    // BInvertCos.
    if (right) grid->addWidget(right, row, 1);
    ++row;
  }
  return grid;
}

}  // namespace

TFrmAutoPhotos::TFrmAutoPhotos(QWidget* parent, TChosenPhotos& photos, IWizardDialogs& dialogs,
                               std::vector<std::filesystem::path> drives)
    : QWidget(parent), FPhotos(photos), FDialogs(dialogs) {
  setObjectName(QStringLiteral("TFrmAutoPhotos"));
  FFolders = new TFrmAutoFolders(this, std::move(drives));
  SBIMas = TileBox(this, "SBIMas");
  SBCos = TileBox(this, "SBCos");
  LSelected = foundation::NamedControl(new QLabel(this), "LSelected");
  LContCos = foundation::NamedControl(new QLabel(this), "LContCos");
  LContDestaca = foundation::NamedControl(new QLabel(this), "LContDestaca");
  BSelectAll = NewButton("BSelectAll", "Seleccionar todo", &TFrmAutoPhotos::BSelectAllClick);
  BDeselectAll =
      NewButton("BDeselectAll", "Deseleccionar todo", &TFrmAutoPhotos::BDeselectAllClick);
  BAddBody = NewButton("BAddBody", "Añadir >", &TFrmAutoPhotos::BAddBodyClick);
  BTrashCos = NewButton("BTrashCos", "<< Quitar todas", &TFrmAutoPhotos::BTrashCosClick);
  BRemove = NewButton("BRemove", "< Quitar", &TFrmAutoPhotos::BRemoveClick);
  BSelectAllCos = NewButton("BSelectAllCos", "Selección todo", &TFrmAutoPhotos::BSelectAllCosClick);
  BDeselectAllCos =
      NewButton("BDeselectAllCos", "Deseleccionar todo", &TFrmAutoPhotos::BDeselectAllCosClick);
  BInvertCos = NewButton("BInvertCos", "Invertir selección", &TFrmAutoPhotos::BInvertCosClick);
  BRotateL =
      NewButton("BRotateL", "Rotar la selección a la izquierda", &TFrmAutoPhotos::BRotateLClick);
  BRotateR =
      NewButton("BRotateR", "Rotar la selección a la derecha", &TFrmAutoPhotos::BRotateRClick);
  BOrdenaData = NewButton("BOrdenaData", "Ordenar por fecha", &TFrmAutoPhotos::BOrdenaDataClick);
  BOrdenaNom = NewButton("BOrdenaNom", "Ordenar por nombre", &TFrmAutoPhotos::BOrdenaNomClick);

  // The folders, the folder's photos and the chosen ones side by side, each box with its
  // counters and buttons under it.
  auto* picker = new QVBoxLayout;
  picker->addWidget(SBIMas, 1);
  picker->addWidget(LSelected);
  picker->addLayout(ButtonGrid({{BSelectAll, BDeselectAll}, {BAddBody, nullptr}}));
  auto* chosen = new QVBoxLayout;
  chosen->addWidget(SBCos, 1);
  chosen->addWidget(LContCos);
  chosen->addWidget(LContDestaca);
  chosen->addLayout(ButtonGrid({{BRemove, BTrashCos},
                                {BSelectAllCos, BDeselectAllCos},
                                {BInvertCos, nullptr},
                                {BRotateL, BRotateR},
                                {BOrdenaData, BOrdenaNom}}));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FFolders, 2);
  layout->addLayout(picker, 3);
  layout->addLayout(chosen, 3);
  FFolders->OnFolderChange = [this](const std::filesystem::path& folder) { LoadFolder(folder); };
  // With no tiles yet, this turns off the three picker buttons.
  PickerChanged();
  // FPhotos may come in already filled: the counters and buttons follow it from here, but its
  // tiles are made only by ShowChosen.
  ChosenChanged();
}

QPushButton* TFrmAutoPhotos::NewButton(const char* name, const char* caption,
                                       void (TFrmAutoPhotos::*click)()) {
  return foundation::GuardedButton(this, name, QString::fromUtf8(caption),
                                   [this, click] { (this->*click)(); });
}

// The pointers lead into the picker tiles and are valid only until FreePickerTiles, so they are
// collected anew for each use.
std::vector<TTilePhoto*> TFrmAutoPhotos::PickerPhotos() const {
  std::vector<TTilePhoto*> photos;
  for (TButIma* tile : FPicker) photos.push_back(&tile->Photo());
  return photos;
}

// Unlike the picker's, these photos belong to FPhotos and not to tiles, so they outlive a rebuild
// of the tiles.
std::vector<TTilePhoto*> TFrmAutoPhotos::ChosenPhotos() const {
  std::vector<TTilePhoto*> photos;
  for (const auto& photo : FPhotos) photos.push_back(photo.get());
  return photos;
}

void TFrmAutoPhotos::LoadFolder(const std::filesystem::path& folder) {
  const TWaitCursor wait;
  // Listed before the old tiles are freed, so a listing that throws leaves the picker's tiles in
  // place.
  const std::vector<std::string> files =
      sources::ListFolderImagePaths(sources::foPhotoDate, folder, false);
  FreePickerTiles();
  for (const std::string& file : files) {
    auto* tile = new TButIma(*SBIMas, file);
    tile->OnSelectionChanged = [this](TButIma&) { PickerChanged(); };
    // OnEnlarge is looked at when the tile asks, not when it is made, so a listener set after
    // loading is still reached.
    tile->OnEnlarge = [this](TButIma& enlarged) {
      if (OnEnlarge) OnEnlarge(enlarged);
    };
    FPicker.push_back(tile);
  }
  // Set also for a folder without pictures: it tells that a folder was shown, not that tiles
  // exist.
  FLoaded = true;
  PickerChanged();
}

void TFrmAutoPhotos::FreePickerTiles() {
  for (TButIma* tile : FPicker) delete tile;
  FPicker.clear();
  // Drops the height left by the old tiles but keeps the width; before a content widget exists
  // there is nothing to reset.
  if (SBIMas->widget()) SBIMas->widget()->resize(SBIMas->widget()->width(), 0);
}

// Works out the picker's state from its tiles. With 12 photos and none selected, BSelectAll is on
// while BDeselectAll and BAddBody are off; an empty folder turns off all three.
void TFrmAutoPhotos::PickerChanged() {
  const int selected = TPhotoChoice::CountSelected(PickerPhotos());
  const int total = static_cast<int>(FPicker.size());
  LSelected->setText(Text(TPhotoChoice::SelectedText(selected, total)));
  BSelectAll->setEnabled(total > 0);
  BDeselectAll->setEnabled(selected > 0);
  BAddBody->setEnabled(selected > 0);
  for (TButIma* tile : FPicker) tile->update();
}

void TFrmAutoPhotos::ChosenChanged() {
  const bool listed = !FPhotos.empty();
  const bool selected = TPhotoChoice::AnySelected(FPhotos);
  // These work on the whole list, so one photo in it is enough, selected or not.
  for (QPushButton* button : {BTrashCos, BSelectAllCos, BDeselectAllCos, BInvertCos})
    button->setEnabled(listed);
  // These act on selected photos only, so they need at least one.
  for (QPushButton* button : {BRemove, BRotateL, BRotateR}) button->setEnabled(selected);
  LContCos->setText(Text(TPhotoChoice::AddedText(static_cast<int>(FPhotos.size()))));
  LContDestaca->setText(Text(TPhotoChoice::FeaturedText(FPhotos)));
  for (TButImaMini* tile : FChosen) tile->update();
}

// Adds a tile behind the existing ones and leaves the counters alone: callers run ChosenChanged
// once after the last tile. A change of the featured mark needs it too, for LContDestaca.
void TFrmAutoPhotos::AddChosenTile(TChosenPhoto& photo) {
  auto* tile = new TButImaMini(*SBCos, photo);
  tile->OnSelectionChanged = [this](TButImaMini&) { ChosenChanged(); };
  tile->OnFeaturedChanged = [this](TButImaMini&) { ChosenChanged(); };
  FChosen.push_back(tile);
}

// Frees the tiles only; the photos stay in FPhotos.
void TFrmAutoPhotos::FreeChosenTiles() {
  for (TButImaMini* tile : FChosen) delete tile;
  FChosen.clear();
  if (SBCos->widget()) SBCos->widget()->resize(SBCos->widget()->width(), 0);
}

// Makes all tiles again in the order of FPhotos, which is needed after a removal or a sort.
void TFrmAutoPhotos::ShowChosen() {
  FreeChosenTiles();
  for (const auto& photo : FPhotos) AddChosenTile(*photo);
  ChosenChanged();
}

void TFrmAutoPhotos::BSelectAllClick() {
  if (!TPhotoChoice::SelectAll(PickerPhotos())) FDialogs.ShowError(TPhotoChoice::kNoneLeft);
  PickerChanged();
}

void TFrmAutoPhotos::BDeselectAllClick() {
  TPhotoChoice::DeselectAll(PickerPhotos());
  PickerChanged();
}

void TFrmAutoPhotos::BAddBodyClick() {
  // Declared outside the block so that the result outlives the wait cursor, which has to be gone
  // before the error message or the tip waits for the user.
  TPhotoChoice::TAdded added;
  {
    const TWaitCursor wait;
    added = TPhotoChoice::AddSelected(PickerPhotos(), FPhotos);
    // Only the new photos get tiles; those already shown keep theirs, so a long list is not
    // rebuilt for each addition.
    for (TChosenPhoto* photo : added.Photos) AddChosenTile(*photo);
  }
  if (!added.AnySelected) FDialogs.ShowError(TPhotoChoice::kSelectFirst);
  PickerChanged();
  ChosenChanged();
  ShowFeaturedTip();
}

void TFrmAutoPhotos::ShowFeaturedTip() {
  TFormAlertAutoFill& tip = TFormAlertAutoFill::GetInstance();
  // The tip is one shared form, so it is not run again while it is already on screen, nor when it
  // no longer wants to show. It is modal, which is why BAddBodyClick updates the counters first.
  if (tip.WantsToShow() && !tip.isVisible()) foundation::DialogRunner().ExecModal(tip);
}

void TFrmAutoPhotos::BTrashCosClick() {
  // The tiles were made from these photos, so they go before the list is cleared.
  FreeChosenTiles();
  FPhotos.clear();
  ChosenChanged();
}

void TFrmAutoPhotos::BRemoveClick() {
  // All tiles go first, since RemoveSelected drops photos that some of them show; ShowChosen makes
  // tiles for those that remain.
  FreeChosenTiles();
  TPhotoChoice::RemoveSelected(FPhotos);
  ShowChosen();
}

void TFrmAutoPhotos::BSelectAllCosClick() {
  // The result is not looked at: unlike in the picker, finding nothing more to select is no error
  // here.
  TPhotoChoice::SelectAll(ChosenPhotos());
  ChosenChanged();
}

void TFrmAutoPhotos::BDeselectAllCosClick() {
  TPhotoChoice::DeselectAll(ChosenPhotos());
  ChosenChanged();
}

void TFrmAutoPhotos::BInvertCosClick() {
  TPhotoChoice::InvertSelection(ChosenPhotos());
  ChosenChanged();
}

// Shared by both rotate buttons. The photos keep their places in the list, so ChosenChanged only
// repaints the tiles; the inner block ends the wait cursor before that.
void TFrmAutoPhotos::Rotate(bool right) {
  {
    const TWaitCursor wait;
    TChosenPhotoOrder::RotateSelected(FPhotos, right);
  }
  ChosenChanged();
}

void TFrmAutoPhotos::BOrdenaDataClick() {
  // Sorting reorders FPhotos itself, while FChosen still has the old order until ShowChosen makes
  // the tiles again.
  TChosenPhotoOrder::SortByDate(FPhotos);
  ShowChosen();
}

void TFrmAutoPhotos::BOrdenaNomClick() {
  TChosenPhotoOrder::SortByName(FPhotos);
  ShowChosen();
}

}  // namespace editor
