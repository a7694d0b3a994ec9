/*
 * Keeps a folder tree and a drive box in step through FModel, which holds the current folder. A
 * user's move in either control goes to the model first; FolderChanged then refreshes the box and
 * passes the folder on to OnFolderChange. When the model itself wants the tree moved, it calls
 * back into SelectInTree. Moves made by code run under signal blockers, so they are not taken for
 * the user's.
 */
#include "editor/ui/frm_auto_folders.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include "editor/ui/desktop_folder_model.h"
#include "foundation/ui/named_control.h"
#include "foundation/util/folder_helpers.h"
#include "platform/unhandled.h"

namespace editor {

TFrmAutoFolders::TFrmAutoFolders(QWidget* parent, std::vector<std::filesystem::path> drives,
                                 sources::TFrmSelectCarpeta::TUserFolders folders)
    : QWidget(parent), FModel(std::move(drives), std::move(folders)) {
  setObjectName(QStringLiteral("TFrmAutoFolders"));
  DTV = foundation::NamedControl(new QTreeView(this), "DTV");
  spSkinDriveComboBox1 = foundation::NamedControl(new QComboBox(this), "spSkinDriveComboBox1");
  FFolders = new TDesktopFolderModel(FModel.Folders().Desktop, FModel.DriveCombo().Drives(), DTV);
  DTV->setModel(FFolders);
  DTV->setHeaderHidden(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(spSkinDriveComboBox1);
  layout->addWidget(DTV, 1);
  FModel.OnSelectInTree = [this](const std::filesystem::path& folder) { SelectInTree(folder); };
  FillDrives();
  // setModel gives the tree its selection model, so this connection has to come after it.
  connect(DTV->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { platform::RunGuarded("TFormAutoFill.DTVChange", [this] { DTVChange(); }); });
  // activated fires only on the user's choice, also when the same entry is chosen again.
  connect(spSkinDriveComboBox1, &QComboBox::activated, this, [this](int index) {
    platform::RunGuarded("TFormAutoFill.spSkinDriveComboBox1Change",
                         [this, index] { DriveChange(index); });
  });
}

void TFrmAutoFolders::FillDrives() {
  const QSignalBlocker detached(spSkinDriveComboBox1);
  spSkinDriveComboBox1->clear();
  const sources::TspSkinDriveComboBoxEx& drives = FModel.DriveCombo();
  for (int i = 0; i < drives.Count(); ++i)
    spSkinDriveComboBox1->addItem(
        style()->standardIcon(drives.IsCustom(i) ? QStyle::SP_DirIcon : QStyle::SP_DriveHDIcon),
        QString::fromStdString(drives.ItemText(i)));
  ShowDrive();
}

void TFrmAutoFolders::SetFolder(const std::filesystem::path& folder) {
  FModel.SetFolder(foundation::IsFolder(folder) ? folder : std::filesystem::current_path());
  ShowDrive();
}

void TFrmAutoFolders::SelectInTree(const std::filesystem::path& folder) {
  // Without the blocker, setCurrentIndex would run DTVChange and report the model's own move as
  // the user's.
  const QSignalBlocker detached(DTV->selectionModel());
  DTV->collapseAll();
  const QModelIndex index = FFolders->IndexOf(folder);
  // A folder the tree does not hold leaves it collapsed, with nothing new selected.
  if (!index.isValid()) return;
  DTV->setCurrentIndex(index);
  DTV->scrollTo(index);
}

void TFrmAutoFolders::ShowDrive() {
  const QSignalBlocker detached(spSkinDriveComboBox1);
  spSkinDriveComboBox1->setCurrentIndex(FModel.DriveCombo().ItemIndex());
}

void TFrmAutoFolders::DTVChange() {
  const std::filesystem::path folder = FFolders->PathOf(DTV->currentIndex());
  // An empty path means the current row leads to no folder, so the model keeps the one it has.
  if (folder.empty()) return;
  FModel.TreeChange(folder);
  FolderChanged();
}

void TFrmAutoFolders::DriveChange(int index) {
  if (index < 0 || spSkinDriveComboBox1->itemText(index).isEmpty()) return;
  FModel.DriveCombo().SetItemIndex(index);
  const std::filesystem::path before = FModel.GetFolder();
  FModel.ComboChange();
  // Going to the entry's folder selects the drive it is on; the box shows what was chosen.
  FModel.DriveCombo().SetItemIndex(index);
  // An entry that leads to the folder already shown only refreshes the box; listeners are not made
  // to load the same folder again.
  if (FModel.GetFolder() != before)
    FolderChanged();
  else
    ShowDrive();
}

void TFrmAutoFolders::FolderChanged() {
  ShowDrive();
  if (OnFolderChange) OnFolderChange(FModel.GetFolder());
}

}  // namespace editor
