#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <vector>

#include "sources/picker/frm_select_carpeta.h"

class QComboBox;
class QTreeView;

namespace editor {

class TDesktopFolderModel;

// The folder tree and the drive box of the composition wizards' photo steps: the tree holds the
// desktop and the drives, the box the drives of the mount table, then "Mis Documentos", "Mis
// imágenes" and "Escritorio". The folder picker's model decides which drive a folder is on and
// where a named entry leads; the box keeps showing the entry the user chose.
class TFrmAutoFolders : public QWidget {
 public:
  TFrmAutoFolders(
      QWidget* parent, std::vector<std::filesystem::path> drives,
      sources::TFrmSelectCarpeta::TUserFolders folders = sources::TFrmSelectCarpeta::UserFolders());

  // Shows the folder without telling OnFolderChange; the current directory when it cannot.
  void SetFolder(const std::filesystem::path& folder);
  std::filesystem::path Folder() const { return FModel.GetFolder(); }

  // The user moved to another folder by the tree or the drive box.
  std::function<void(const std::filesystem::path& folder)> OnFolderChange;

  QTreeView* DTV;
  QComboBox* spSkinDriveComboBox1;

 private:
  void FillDrives();
  void SelectInTree(const std::filesystem::path& folder);
  void ShowDrive();
  void DTVChange();
  void DriveChange(int index);
  void FolderChanged();

  sources::TFrmSelectCarpeta FModel;
  TDesktopFolderModel* FFolders;
};

}  // namespace editor
