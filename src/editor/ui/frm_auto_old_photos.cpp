/*
 * Lets the user pick photos from a folder and add them to the book's body or to its front and back
 * covers. A folder change fills the picker with tiles, each holding its own photo and selection;
 * the add buttons hand those photos to TPhotoChoice, which works on FBody or FCovers. The tiles of
 * the chosen photos are then rebuilt from these lists, and OnPhotosChanged is told which list it
 * was. Chosen tiles are made from photos in the lists, so they are freed before a list is cleared.
 */
#include "editor/ui/frm_auto_old_photos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/composition/photo_choice.h"
#include "editor/ui/but_ima_mini_old.h"
#include "editor/ui/but_ima_old.h"
#include "editor/ui/frm_auto_folders.h"
#include "editor/ui/tile_box.h"
#include "editor/ui/wait_cursor.h"
#include "foundation/ui/guarded_button.h"
#include "foundation/ui/named_control.h"
#include "sources/explorer/fitxer.h"

namespace editor {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

QScrollArea* TileBox(QWidget* parent, const char* name, int tileWidth) {
  auto* box = foundation::NamedControl(new QScrollArea(parent), name);
  box->setWidgetResizable(false);
  TTileBox::Configure(*box, 2, tileWidth);
  return box;
}

// Deleting a tile also takes it out of its parent widget; clearing the vector keeps the dead
// pointers from being used or deleted again.
void FreeTiles(std::vector<TButImaMiniOld*>& tiles) {
  for (TButImaMiniOld* tile : tiles) delete tile;
  tiles.clear();
}

}  // namespace

TFrmAutoOldPhotos::TFrmAutoOldPhotos(QWidget* parent, TChosenPhotos& body, TChosenPhotos& covers,
                                     IWizardDialogs& dialogs,
                                     std::vector<std::filesystem::path> drives)
    : QWidget(parent), FBody(body), FCovers(covers), FDialogs(dialogs) {
  setObjectName(QStringLiteral("TFrmAutoOldPhotos"));
  FFolders = new TFrmAutoFolders(this, std::move(drives));
  SBImas = TileBox(this, "SBImas", TButImaOld::kWidth);
  LSelected = foundation::NamedControl(new QLabel(this), "LSelected");
  BSelectAll = NewButton("BSelectAll", "Seleccionar todo", &TFrmAutoOldPhotos::BSelectAllClick);
  BDeselectAll =
      NewButton("BDeselectAll", "Deseleccionar todo", &TFrmAutoOldPhotos::BDeselectAllClick);
  PCImas = foundation::NamedControl(new QTabWidget(this), "PCImas");
  auto* bodyPage = new QWidget;
  SBCos = TileBox(bodyPage, "SBCos", TButImaMiniOld::kWidth);
  LContCos = foundation::NamedControl(new QLabel(bodyPage), "LContCos");
  BAddBody = NewButton("BAddBody", "Añadir selección al libro", &TFrmAutoOldPhotos::BAddBodyClick);
  BTrashCos = NewButton("BTrashCos", "Limpiar selección", &TFrmAutoOldPhotos::BTrashCosClick);
  auto* coverPage = new QWidget;
  SBTapa = TileBox(coverPage, "SBTapa", TButImaMiniOld::kWidth);
  SBContraTapa = TileBox(coverPage, "SBContraTapa", TButImaMiniOld::kWidth);
  BAddTapa = NewButton("BAddTapa", "Añadir imagen a la tapa", &TFrmAutoOldPhotos::BAddTapaClick);
  BAddContraTapa = NewButton("BAddContraTapa", "Añadir imagen a la contratapa",
                             &TFrmAutoOldPhotos::BAddContraTapaClick);
  BTrashTapas = NewButton("BTrashTapas", "Limpiar tapas", &TFrmAutoOldPhotos::BTrashTapasClick);

  auto* bodyLayout = new QVBoxLayout(bodyPage);
  // The buttons were made as children of the whole frame; adding them to the page's layout makes
  // them children of the page, so they show and hide with its tab.
  for (QWidget* control : std::initializer_list<QWidget*>{SBCos, LContCos, BAddBody, BTrashCos})
    bodyLayout->addWidget(control);
  auto* coverLayout = new QVBoxLayout(coverPage);
  for (QWidget* control :
       std::initializer_list<QWidget*>{SBTapa, BAddTapa, SBContraTapa, BAddContraTapa, BTrashTapas})
    coverLayout->addWidget(control);
  PCImas->addTab(bodyPage, QString::fromUtf8(kBodyPage));
  PCImas->addTab(coverPage, QString::fromUtf8(kCoverPage));
  auto* picker = new QVBoxLayout;
  picker->addWidget(SBImas, 1);
  picker->addWidget(LSelected);
  auto* selection = new QHBoxLayout;
  selection->addWidget(BSelectAll);
  selection->addWidget(BDeselectAll);
  picker->addLayout(selection);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FFolders, 1);
  layout->addLayout(picker, 2);
  layout->addWidget(PCImas, 2);
  // LoadFolder fills SBImas and writes to LSelected, so the hook is set once both exist.
  FFolders->OnFolderChange = [this](const std::filesystem::path& folder) { LoadFolder(folder); };
  // No folder is loaded yet, so both counters start from zero.
  PickerChanged();
  LContCos->setText(Text(TPhotoChoice::AddedText(0)));
}

// Binds a member function to the button, so each click handler can be a plain method without
// arguments.
QPushButton* TFrmAutoOldPhotos::NewButton(const char* name, const char* caption,
                                          void (TFrmAutoOldPhotos::*click)()) {
  return foundation::GuardedButton(this, name, QString::fromUtf8(caption),
                                   [this, click] { (this->*click)(); });
}

// The pointers lead into the tiles themselves: a change made through them changes the tile's
// selection, and they are valid only until FreePickerTiles.
std::vector<TTilePhoto*> TFrmAutoOldPhotos::PickerPhotos() const {
  std::vector<TTilePhoto*> photos;
  for (TButImaOld* tile : FPicker) photos.push_back(&tile->Photo());
  return photos;
}

void TFrmAutoOldPhotos::LoadFolder(const std::filesystem::path& folder) {
  const TWaitCursor wait;
  // The files are listed before the old tiles go, so a listing that throws leaves the picker as it
  // was.
  const std::vector<std::string> files =
      sources::ListFolderImagePaths(sources::foPhotoDate, folder, false);
  FreePickerTiles();
  for (const std::string& file : files) {
    auto* tile = new TButImaOld(*SBImas, file);
    // A click on a tile changes just that tile's photo; the counter has to be worked out again
    // from all of them.
    tile->OnSelectionChanged = [this](TButImaOld&) { PickerChanged(); };
    FPicker.push_back(tile);
  }
  PickerChanged();
}

void TFrmAutoOldPhotos::FreePickerTiles() {
  for (TButImaOld* tile : FPicker) delete tile;
  FPicker.clear();
  // The box may have no content widget yet. If it has one, its height drops to 0 and its width
  // stays, so a long folder leaves no empty stretch to scroll through.
  if (SBImas->widget()) SBImas->widget()->resize(SBImas->widget()->width(), 0);
}

void TFrmAutoOldPhotos::PickerChanged() {
  LSelected->setText(Text(TPhotoChoice::SelectedText(TPhotoChoice::CountSelected(PickerPhotos()),
                                                     static_cast<int>(FPicker.size()))));
  // The selection may have been changed straight in the photos, as BSelectAllClick does, so every
  // tile is repainted to show it.
  for (TButImaOld* tile : FPicker) tile->update();
}

// Rebuilds every body tile from FBody, in the list's order, and sets the counter from the list
// rather than from the tiles.
void TFrmAutoOldPhotos::ShowBody() {
  FreeTiles(FBodyTiles);
  for (const auto& photo : FBody) FBodyTiles.push_back(new TButImaMiniOld(*SBCos, *photo));
  LContCos->setText(Text(TPhotoChoice::AddedText(static_cast<int>(FBody.size()))));
}

// FCovers holds the photos of both covers in one list; BackCover decides in which of the two boxes
// each one is shown.
void TFrmAutoOldPhotos::ShowCovers() {
  FreeTiles(FCoverTiles);
  for (const auto& photo : FCovers)
    FCoverTiles.push_back(new TButImaMiniOld(photo->BackCover ? *SBContraTapa : *SBTapa, *photo));
}

// Removes the tiles of both lists but leaves the photos in FBody and FCovers; ShowBody and
// ShowCovers can make the tiles again.
void TFrmAutoOldPhotos::FreeChosenTiles() {
  FreeTiles(FBodyTiles);
  FreeTiles(FCoverTiles);
}

void TFrmAutoOldPhotos::BSelectAllClick() {
  if (!TPhotoChoice::SelectAll(PickerPhotos())) FDialogs.ShowError(TPhotoChoice::kNoneLeft);
  PickerChanged();
}

void TFrmAutoOldPhotos::BDeselectAllClick() {
  TPhotoChoice::DeselectAll(PickerPhotos());
  PickerChanged();
}

void TFrmAutoOldPhotos::BAddBodyClick() {
  const TPhotoChoice::TAdded added = TPhotoChoice::AddSelected(PickerPhotos(), FBody);
  if (!added.AnySelected) FDialogs.ShowError(TPhotoChoice::kSelectFirst);
  PickerChanged();
  ShowBody();
  Changed(true);
}

void TFrmAutoOldPhotos::BTrashCosClick() {
  // The tiles go first because they were made from the photos that clear() drops. ShowBody then
  // has no tile to make and only sets the counter to zero.
  FreeTiles(FBodyTiles);
  FBody.clear();
  ShowBody();
  Changed(true);
}

void TFrmAutoOldPhotos::AddCover(bool backCover) {
  // The tiles go before AddCover gets the list to work on, so none is left on a photo that it
  // might drop. ShowCovers makes them again whatever the result, also when nothing was added.
  FreeTiles(FCoverTiles);
  const TPhotoChoice::TCoverAdd result = TPhotoChoice::AddCover(PickerPhotos(), FCovers, backCover);
  ShowCovers();
  // Both refusals end here with a message: the picker is not refreshed and no change is reported.
  if (result == TPhotoChoice::TCoverAdd::TooMany) return FDialogs.ShowError(TPhotoChoice::kOneOnly);
  if (result == TPhotoChoice::TCoverAdd::NoneSelected)
    return FDialogs.ShowError(TPhotoChoice::kSelectOneFirst);
  PickerChanged();
  Changed(false);
}

void TFrmAutoOldPhotos::BTrashTapasClick() {
  FreeTiles(FCoverTiles);
  FCovers.clear();
  Changed(false);
}

// body is true for a change to FBody and false for one to FCovers; without a listener the call
// does nothing.
void TFrmAutoOldPhotos::Changed(bool body) {
  if (OnPhotosChanged) OnPhotosChanged(body);
}

}  // namespace editor
