/*
 * Lets the user choose a folder from a tree or a drive combo while tiles show the pictures of the
 * current one. User actions go to the picker model, which answers through the callbacks attached
 * in the constructor: it selects a folder in the tree, announces new tiles or reports an error.
 * Changes the code makes to the tree or combo are made with signals blocked, so they do not come
 * back as user actions. Drives are read and the model told of the opening at each show, and it is
 * told of the closing in done().
 */
#include "sources/ui/frm_select_carpeta_dialog.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeView>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/util/mount_table.h"
#include "platform/unhandled.h"
#include "sources/picker/frm_select_carpeta.h"
#include "sources/ui/folder_tree.h"
#include "sources/ui/sel_carpeta_tiles.h"

namespace sources {

using foundation::NamedControl;

// The mounts are listed when the returned function is called, not when it is made, so drives
// plugged in later are found.
TFrmSelectCarpetaDialog::TDriveSource TFrmSelectCarpetaDialog::SystemDrives() {
  return [] { return foundation::ListBlockMounts(); };
}

// The controls come first, then the signals, then the picker's callbacks, since the callbacks use
// FTiles and the tree. The picker is held by reference and must outlive the window.
TFrmSelectCarpetaDialog::TFrmSelectCarpetaDialog(TFrmSelectCarpeta& picker, TDriveSource drives,
                                                 QWidget* parent)
    : QDialog(parent), FPicker(picker), FDrives(std::move(drives)) {
  setObjectName(QStringLiteral("TFrmSelectCarpeta"));
  setWindowTitle(QString::fromUtf8(TFrmSelectCarpeta::kCaption));
  resize(820, 520);
  btnsend = NamedControl(new QPushButton(tr("Aceptar"), this), "btnsend");
  btncancel = NamedControl(new QPushButton(tr("Cancelar"), this), "btncancel");
  PLocal = NamedControl(new QWidget(this), "PLocal");
  DTV = NamedControl(new QTreeView(PLocal), "DTV");
  spSkinDriveComboBox1 = NamedControl(new QComboBox(PLocal), "spSkinDriveComboBox1");
  SBImas = NamedControl(new QScrollArea(PLocal), "SBImas");

  FFolders = AttachFolderTree(*DTV);

  FTiles = new TSelCarpetaTiles(FPicker, SBImas);
  SBImas->setWidget(FTiles);
  // The tiles widget keeps the size Relayout gives it; a resizable one would be stretched by the
  // scroll area.
  SBImas->setWidgetResizable(false);

  auto* left = new QVBoxLayout;
  left->addWidget(spSkinDriveComboBox1);
  left->addWidget(DTV);
  auto* local = new QHBoxLayout(PLocal);
  local->addLayout(left, 1);
  local->addWidget(SBImas, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnsend);
  buttons->addWidget(btncancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PLocal, 1);
  layout->addLayout(buttons);

  siLangLinked1 = new foundation::TLinkedTranslator(*this, "TFrmSelectCarpeta");
  siLangLinked1->FollowUserLanguage();
  FillCombo();
  connect(btnsend, &QPushButton::clicked, this, &QDialog::accept);
  connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
  // A view has a selection model only once it has a model, so AttachFolderTree must have run
  // before this line.
  connect(DTV->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { platform::RunGuarded("TFrmSelectCarpeta.DTVChange", [this] { DTVChange(); }); });
  connect(FFolders, &QFileSystemModel::directoryLoaded, this,
          &TFrmSelectCarpetaDialog::FolderLoaded);
  connect(FFolders, &QFileSystemModel::layoutChanged, this, &TFrmSelectCarpetaDialog::RowsSorted);
  // Qt emits activated for the user's choices only, not for setCurrentIndex.
  connect(spSkinDriveComboBox1, &QComboBox::activated, this, [this](int index) {
    platform::RunGuarded("TFrmSelectCarpeta.spSkinDriveComboBox1Change",
                         [this, index] { ComboChange(index); });
  });

  FPicker.OnShowModal = [this] { return foundation::DialogRunner().ExecModal(*this) == Accepted; };
  FPicker.OnSelectInTree = [this](const std::filesystem::path& folder) {
    SelectInTree(QString::fromStdString(folder.string()));
  };
  FPicker.OnTilesChanged = [this] { ShowTiles(); };
  FPicker.OnTileDecoded = [this](size_t index) { FTiles->RepaintTile(index); };
  FPicker.OnError = [this](const std::string& message) {
    foundation::DialogRunner().MessageDlg(QString::fromStdString(message),
                                          foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
  };
  // A folder the picker already had was set before OnSelectInTree was attached, so it is selected
  // here.
  if (!FPicker.GetFolder().empty()) SelectInTree(QString::fromStdString(FPicker.GetFolder()));
}

// Each callback captures this window, so none may stay in the picker once it is gone.
TFrmSelectCarpetaDialog::~TFrmSelectCarpetaDialog() {
  FPicker.OnShowModal = nullptr;
  FPicker.OnSelectInTree = nullptr;
  FPicker.OnTilesChanged = nullptr;
  FPicker.OnTileDecoded = nullptr;
  FPicker.OnError = nullptr;
}

// Rows are added in the model's order, so a row's index here is the index in DriveCombo() and
// ComboChange can pass it on unchanged.
void TFrmSelectCarpetaDialog::FillCombo() {
  const QSignalBlocker blocker(spSkinDriveComboBox1);
  spSkinDriveComboBox1->clear();
  TspSkinDriveComboBoxEx& combo = FPicker.DriveCombo();
  const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
  for (int i = 0; i < combo.Count(); ++i) {
    const QString text = QString::fromStdString(combo.ItemText(i));
    if (combo.IsCustom(i))
      spSkinDriveComboBox1->addItem(folder, text);
    else
      spSkinDriveComboBox1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), text);
  }
  spSkinDriveComboBox1->setCurrentIndex(combo.ItemIndex());
}

// Selects on the picker's behalf, without running DTVChange. Everything is collapsed first and
// scrollTo opens the parents again, so only the way to this folder stays open. A folder the file
// model does not know just leaves the tree collapsed.
void TFrmSelectCarpetaDialog::SelectInTree(const QString& folder) {
  const QSignalBlocker blocker(DTV->selectionModel());
  DTV->collapseAll();
  const QModelIndex index = FFolders->index(folder);
  if (!index.isValid()) return;
  DTV->setCurrentIndex(index);
  DTV->scrollTo(index);
  FSelected = folder;
  FParentLoaded = false;
}

void TFrmSelectCarpetaDialog::FolderLoaded(const QString& folder) {
  if (FSelected.isEmpty()) return;
  // The slash keeps a mere name prefix from matching. With /media/disk/photos selected, loading
  // /media/disk passes, while /media/dis becomes /media/dis/ and is ignored. The root already ends
  // in a slash and gets no second one.
  const QString parent = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  if (FSelected != folder && !FSelected.startsWith(parent)) return;
  FParentLoaded = true;
  DTV->scrollTo(FFolders->index(FSelected));
}

// Scrolls once for each sort that follows a load. Dropping the flag keeps other layout changes
// from pulling the view away from where the user has scrolled.
void TFrmSelectCarpetaDialog::RowsSorted() {
  if (!FParentLoaded) return;
  FParentLoaded = false;
  DTV->scrollTo(FFolders->index(FSelected));
}

void TFrmSelectCarpetaDialog::DTVChange() {
  const QString folder = FFolders->filePath(DTV->currentIndex());
  if (folder.isEmpty()) return;
  // The user has chosen a folder, so later loads must no longer scroll back to the picker's one.
  // This comes before TreeChange, so that a folder selected through OnSelectInTree during that
  // call is kept.
  FSelected.clear();
  FPicker.TreeChange(folder.toStdString());
  const QSignalBlocker blocker(spSkinDriveComboBox1);
  spSkinDriveComboBox1->setCurrentIndex(FPicker.DriveCombo().ItemIndex());
}

// A row without text is ignored. The index is stored before the picker's ComboChange(), which
// takes no argument, and read back afterwards, since the picker may have settled on another row.
void TFrmSelectCarpetaDialog::ComboChange(int index) {
  if (spSkinDriveComboBox1->itemText(index).isEmpty()) return;
  FPicker.DriveCombo().SetItemIndex(index);
  FPicker.ComboChange();
  const QSignalBlocker blocker(spSkinDriveComboBox1);
  spSkinDriveComboBox1->setCurrentIndex(FPicker.DriveCombo().ItemIndex());
}

// A new set of tiles is shown from its top, whereas a mere resize keeps the scroll position.
void TFrmSelectCarpetaDialog::ShowTiles() {
  LayOutTiles();
  SBImas->verticalScrollBar()->setValue(0);
}

// The tiles take the width beside the vertical scroll bar when their rows need it: laid out for
// the whole box, they would reach under the bar and call a horizontal one.
void TFrmSelectCarpetaDialog::LayOutTiles() {
  // This is the room there would be without scroll bars, so the result does not depend on whether
  // one is showing now. With a room of 540 by 460 and a bar 16 wide, tiles 900 high at full width
  // are laid out again at 524.
  const QSize room = SBImas->maximumViewportSize();
  FTiles->Relayout(room.width());
  if (FTiles->height() > room.height())
    FTiles->Relayout(room.width() - SBImas->verticalScrollBar()->sizeHint().width());
}

void TFrmSelectCarpetaDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The drives must be in the picker before the combo is filled from it, and both are ready when
  // FormShow runs.
  platform::RunGuarded("TFrmSelectCarpeta.FormShow", [this] {
    FPicker.SetDrives(FDrives());
    FillCombo();
    FPicker.FormShow();
  });
}

// Accepting, rejecting and closing the window all end here, so the picker hears of each, before
// the dialog hides.
void TFrmSelectCarpetaDialog::done(int result) {
  platform::RunGuarded("TFrmSelectCarpeta.FormClose", [this] { FPicker.FormClose(); });
  QDialog::done(result);
}

void TFrmSelectCarpetaDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOutTiles();
}

}  // namespace sources
