#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QScrollArea;
class QTreeView;

namespace foundation {
class TLinkedTranslator;
}

namespace sources {

class TFrmSelectCarpeta;
class TSelCarpetaTiles;

// The folder picker's window: the folder tree, the drive combo and the tiles of the selected
// folder's photos beside them, "Aceptar" and "Cancelar". Its decisions are the picker model's,
// to which it attaches itself (showing it modally through the program's dialog runner).
class TFrmSelectCarpetaDialog : public QDialog {
  Q_OBJECT

 public:
  using TDriveSource = std::function<std::vector<std::filesystem::path>()>;
  // drives: the mounted drives, asked each time the window shows.
  TFrmSelectCarpetaDialog(TFrmSelectCarpeta& picker, TDriveSource drives = SystemDrives(),
                          QWidget* parent = nullptr);
  static TDriveSource SystemDrives();
  ~TFrmSelectCarpetaDialog() override;

  QPushButton* btnsend;
  QPushButton* btncancel;
  QWidget* PLocal;
  QTreeView* DTV;
  QComboBox* spSkinDriveComboBox1;
  QScrollArea* SBImas;

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;

  foundation::TLinkedTranslator* siLangLinked1;

 private:
  void FillCombo();
  void SelectInTree(const QString& folder);
  // The model reads each folder on its own thread and sorts its rows afterwards: the selected
  // folder moves down as its parents' rows come, so it is scrolled to again then.
  void FolderLoaded(const QString& folder);
  void RowsSorted();
  void DTVChange();
  void ComboChange(int index);
  void ShowTiles();
  void LayOutTiles();

  TFrmSelectCarpeta& FPicker;
  TDriveSource FDrives;
  QFileSystemModel* FFolders;
  TSelCarpetaTiles* FTiles;
  // The folder selected by the picker, until the user selects another.
  QString FSelected;
  // One of its parents has loaded since its rows were last sorted.
  bool FParentLoaded = false;
};

}  // namespace sources
