#pragma once

#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "shell/projects/main_thumb_cache.h"
#include "shell/projects/project_file_filter.h"
#include "shell/projects/project_selection.h"
#include "shell/projects/project_shortcuts.h"

class QComboBox;
class QFileSystemModel;
class QKeyEvent;
class QListWidget;
class QTreeView;

namespace shell {

// The project file frame of the open-project window: the drive and shortcut list, the folder
// tree, the list of the folder's projects drawn with their main thumbnails, and the selected
// project's page thumbnails in page order.
class TFrameOpenDocXML : public QWidget {
  Q_OBJECT

 public:
  TFrameOpenDocXML(persist::TPersistManager& manager, TProjectFileFilter filter,
                   std::vector<std::string> pictureExtensions, QWidget* parent = nullptr);
  ~TFrameOpenDocXML() override;

  // The drives followed by the shortcuts; home: the tree's root for the user's folders.
  void SetDriveList(const std::vector<std::filesystem::path>& drives,
                    const std::vector<TShortcut>& shortcuts, const std::filesystem::path& home);
  // Shows the folder in the tree and lists its projects.
  void ShowFolder(const std::filesystem::path& folder);
  // When the file exists: shows its folder and selects it.
  void SelectFile(const std::filesystem::path& file);
  // Empties the page thumbnails and forgets the selected file.
  void ClearSelection();
  void ClearListSelection();
  // Lists the folder's projects afresh: nothing is selected then, so no page thumbnails show.
  void RefreshFileList();
  const TSelectedProject& Selected() const { return FSelection.Selected(); }
  std::filesystem::path CurrentFolder() const { return FFolder; }

  std::function<void()> OnSelect;
  std::function<void(QKeyEvent&)> OnListKeyDown;

  QComboBox* spSkinDriveComboBox1;
  QTreeView* shellTree;
  QListWidget* JamShelllist1;
  QListWidget* ThumbsViewer;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void shellTreeChange();
  void spSkinDriveComboBox1Change(int index);
  void shListSelectItem();
  void FillFileList(const std::filesystem::path& folder);
  void ShowPages(const std::vector<std::filesystem::path>& pages);
  void ChooseDriveOf(const std::filesystem::path& folder);
  QImage ListPicture(const QModelIndex& index);
  static void Tell(const std::string& text);

  QFileSystemModel* FFolders;
  TProjectFileFilter FFilter;
  TProjectSelection FSelection;
  TMainThumbCache FMainThumbs;
  std::vector<std::filesystem::path> FDrives;
  std::filesystem::path FHome;
  std::filesystem::path FFolder;
  QImage FDefault;
};

}  // namespace shell
