#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sources/explorer/fitxer.h"
#include "sources/picker/but_ima_sel_carpeta.h"
#include "sources/picker/drive_combo_box_ex.h"

namespace sources {

// The folder picker's model: the tree's selected folder, the drive combo with the user's
// folders after the drives, and the preview tiles of the selected folder's photos in photo-date
// order, rebuilt while the window shows. The window shows it through OnShowModal and follows
// the selection through OnSelectInTree, OnTilesChanged and OnTileDecoded.
//
// The original's second, web-photo view is not offered: nothing fills it with photos.
class TFrmSelectCarpeta {
 public:
  static constexpr const char* kCaption = "Seleccionar carpeta";
  static constexpr const char* kDocuments = "Mis Documentos";
  static constexpr const char* kPictures = "Mis imágenes";
  static constexpr const char* kDesktop = "Escritorio";
  static constexpr const char* kListError = "Error al obtener lista de archivos: ";

  struct TUserFolders {
    std::filesystem::path Documents;
    std::filesystem::path Pictures;
    std::filesystem::path Desktop;
  };
  // The XDG folders of the user.
  static TUserFolders UserFolders();

  explicit TFrmSelectCarpeta(std::vector<std::filesystem::path> drives,
                             TUserFolders folders = UserFolders());
  TFrmSelectCarpeta(const TFrmSelectCarpeta&) = delete;
  TFrmSelectCarpeta& operator=(const TFrmSelectCarpeta&) = delete;

  // The process's picker, made on first use over the system's drives.
  static TFrmSelectCarpeta& GetInstance();

  TspSkinDriveComboBoxEx& DriveCombo() { return FCombo; }
  // The drives as they are now (the window asks each time it shows); the combo keeps pointing
  // at the drive of the selected folder.
  void SetDrives(std::vector<std::filesystem::path> drives);
  const TUserFolders& Folders() const { return FFolders; }

  // Shows the window modally; true for "Aceptar".
  bool Execute();
  std::function<bool()> OnShowModal;

  // The tree's selected folder.
  std::string GetFolder() const { return FFolder.string(); }
  // Selects the folder in the tree; a folder that does not exist is ignored.
  void SetFolder(const std::filesystem::path& folder);
  // The full paths of the listed photos, in their listed order.
  std::vector<std::string> GetFileList() const;

  // The window's events.
  void FormShow();
  void FormClose();
  // The tree's selection moved to the folder.
  void TreeChange(const std::filesystem::path& folder);
  // The user picked a combo item.
  void ComboChange();

  bool Visible() const { return FVisible; }
  const std::vector<std::unique_ptr<TButImaSelCarpeta>>& Tiles() const { return FTiles; }
  // The tiles' scroll box, for their places.
  void SetTileBoxWidth(int width) { FTileBoxWidth = width; }
  platform::TPoint TilePlacement(size_t index, int scrollY, bool ownScrollBar) const;

  // The view selects the folder in its tree without reporting the change back.
  std::function<void(const std::filesystem::path& folder)> OnSelectInTree;
  std::function<void()> OnTilesChanged;
  // The picture of the tile at that index has come.
  std::function<void(size_t index)> OnTileDecoded;
  std::function<void(const std::string& message)> OnError;

 private:
  void SelectPath(const std::filesystem::path& folder);
  // Whether the combo holds a named entry of that folder.
  bool ShowsChosenEntry(const std::filesystem::path& folder) const;
  void ShowFolderImages(const std::filesystem::path& folder);
  void FreeTiles();

  TspSkinDriveComboBoxEx FCombo;
  TUserFolders FFolders;
  std::filesystem::path FFolder;
  std::vector<Tfitxer> FFiles;
  std::vector<std::unique_ptr<TButImaSelCarpeta>> FTiles;
  bool FVisible = false;
  int FTileBoxWidth = 600;
};

}  // namespace sources
