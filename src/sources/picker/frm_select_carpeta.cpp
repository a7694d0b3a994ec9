/*
 * Runs the folder picker's state: the tree, the combo and the tiles follow one current folder.
 * Choices from the combo and from SetFolder pass through SelectPath, which moves the tree, and
 * then TreeChange, which records the folder, adjusts the combo and lists the images. Listing
 * happens only while the form is visible, so a folder set beforehand is just remembered until
 * FormShow.
 */
#include "sources/picker/frm_select_carpeta.h"

#include <system_error>

#include "foundation/settings/app_folders.h"
#include "foundation/util/folder_helpers.h"
#include "foundation/util/mount_table.h"

namespace sources {

namespace fs = std::filesystem;

using foundation::IsFolder;

TFrmSelectCarpeta::TUserFolders TFrmSelectCarpeta::UserFolders() {
  using foundation::TAppFolders;
  return {TAppFolders::GetSpecialFolderPath(foundation::sfDocuments),
          TAppFolders::GetSpecialFolderPath(foundation::sfPictures),
          TAppFolders::GetSpecialFolderPath(foundation::sfDesktopDirectory)};
}

TFrmSelectCarpeta::TFrmSelectCarpeta(std::vector<fs::path> drives, TUserFolders folders)
    : FCombo(std::move(drives)), FFolders(std::move(folders)) {
  FCombo.AddCustomEntry(kDocuments, FFolders.Documents.string());
  FCombo.AddCustomEntry(kPictures, FFolders.Pictures.string());
  FCombo.AddCustomEntry(kDesktop, FFolders.Desktop.string());
}

TFrmSelectCarpeta& TFrmSelectCarpeta::GetInstance() {
  // Built on the first call with the mounts of that moment; later changes come in through
  // SetDrives.
  static TFrmSelectCarpeta instance(foundation::ListBlockMounts());
  return instance;
}

void TFrmSelectCarpeta::SetDrives(std::vector<fs::path> drives) {
  FCombo.SetDrives(std::move(drives));
  // Replacing the drives clears the selection, so it is found again from the current folder; a
  // named entry chosen earlier gives way to the drive.
  if (!FFolder.empty()) FCombo.SelectDriveOf(FFolder);
}

// Without a handler the result is false, the same as a dialog that was not accepted.
bool TFrmSelectCarpeta::Execute() { return OnShowModal && OnShowModal(); }

void TFrmSelectCarpeta::SetFolder(const fs::path& folder) {
  if (IsFolder(folder)) SelectPath(folder);
}

void TFrmSelectCarpeta::SelectPath(const fs::path& folder) {
  if (OnSelectInTree) OnSelectInTree(folder);
  TreeChange(folder);
}

std::vector<std::string> TFrmSelectCarpeta::GetFileList() const {
  std::vector<std::string> paths;
  for (const Tfitxer& file : FFiles) paths.push_back(file.Path.string());
  return paths;
}

void TFrmSelectCarpeta::FormShow() {
  // Set before TreeChange, since ShowFolderImages returns at once while the form is hidden.
  FVisible = true;
  if (!FFolder.empty()) TreeChange(FFolder);
}

void TFrmSelectCarpeta::FormClose() {
  FVisible = false;
  // Only the tiles go; FFiles stays, so GetFileList still answers after the form has closed.
  FreeTiles();
}

void TFrmSelectCarpeta::TreeChange(const fs::path& folder) {
  if (folder.empty()) return;
  FFolder = folder;
  // The drives hold every folder on this system, so the combo follows the one the folder is
  // on, its named entries aside; a named entry the user chose stays while the tree shows its
  // folder.
  if (!ShowsChosenEntry(folder)) FCombo.SelectDriveOf(folder);
  ShowFolderImages(folder);
}

bool TFrmSelectCarpeta::ShowsChosenEntry(const fs::path& folder) const {
  // With no selection the index is -1, which does not count as a named entry.
  if (!FCombo.IsCustom(FCombo.ItemIndex())) return false;
  std::error_code error;
  // Compares the folders themselves and not their spelling, so a link to the same folder matches.
  // If either cannot be examined the answer is false and the combo moves to the drive.
  return fs::equivalent(FCombo.GetSelectedPath(), folder, error);
}

void TFrmSelectCarpeta::ComboChange() {
  const std::string path = FCombo.GetSelectedPath();
  if (path.empty()) return;
  // A named entry may point to a folder that does not exist; choosing it then changes nothing.
  if (FCombo.IsCustom(FCombo.ItemIndex()) && !IsFolder(path)) return;
  SelectPath(path);
}

void TFrmSelectCarpeta::FreeTiles() {
  FTiles.clear();
  if (OnTilesChanged) OnTilesChanged();
}

void TFrmSelectCarpeta::ShowFolderImages(const fs::path& folder) {
  if (!FVisible) return;
  FFiles.clear();
  FTiles.clear();
  try {
    FFiles = ListFolderImages(foPhotoDate, folder, false);
  } catch (const std::exception& error) {
    // A failed listing leaves an empty folder view: the error is reported, no tiles are made and
    // the handler below still runs.
    FFiles.clear();
    if (OnError) OnError(kListError + std::string(error.what()));
  }
  for (const Tfitxer& file : FFiles) {
    FTiles.push_back(std::make_unique<TButImaSelCarpeta>(file.Path.string()));
    // The index stays right because tiles are only appended here and are otherwise cleared all
    // together; it also matches the file's place in FFiles.
    FTiles.back()->OnDecoded = [this, index = FTiles.size() - 1] {
      if (OnTileDecoded) OnTileDecoded(index);
    };
  }
  if (OnTilesChanged) OnTilesChanged();
}

platform::TPoint TFrmSelectCarpeta::TilePlacement(size_t index, int scrollY,
                                                  bool ownScrollBar) const {
  return TButImaSelCarpeta::Placement(static_cast<int>(index), FTileBoxWidth, scrollY,
                                      ownScrollBar);
}

}  // namespace sources
