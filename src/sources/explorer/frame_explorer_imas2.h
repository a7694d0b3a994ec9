#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sources/browser/frame_entrada_single.h"
#include "sources/explorer/explorer_layout.h"
#include "sources/explorer/photo_hint.h"
#include "sources/explorer/shell_notify.h"
#include "sources/picker/frm_select_carpeta.h"

namespace sources {

// The sort combo's texts, in the window's language.
struct TExplorerSortTexts {
  std::string Name = "Nombre";
  std::string Size = "Tamaño";
  std::string Date = "Fecha";
};

// The image explorer's model: a thumbnail browser of the user's JPEG, BMP and TIFF photos as
// photo drag objects, the folder chosen with the folder picker, sorted by name, size or date,
// zoomed, captions shown or hidden, a hint per photo, its settings in "config_perm.ini"
// [EXPLORER]. A drive or folder that goes away under it sends the picker to the desktop folder.
class TFrameExplorerImas2 {
 public:
  static constexpr const char* kSettingsFile = "config_perm.ini";
  static constexpr const char* kSection = "EXPLORER";
  static constexpr int kMinZoom = 1;

  struct TSetup {
    std::filesystem::path SettingsFile;  // "config_perm.ini" in the user's application folder
    std::filesystem::path MountTable = "/proc/self/mounts";
    std::filesystem::path Desktop;  // the user's desktop folder
  };
  static TSetup DefaultSetup();

  TFrameExplorerImas2(TFrmSelectCarpeta& picker, TSetup setup = DefaultSetup());
  ~TFrameExplorerImas2();
  TFrameExplorerImas2(const TFrameExplorerImas2&) = delete;
  TFrameExplorerImas2& operator=(const TFrameExplorerImas2&) = delete;

  TFrameEntradaSingle& FrameEntradaSingle1() { return FFrame; }
  TShellNotify& ShellNotify1() { return FNotify; }
  const std::vector<std::string>& Extensions() const { return FExtensions; }

  void InitFrame(const TExplorerSortTexts& texts = TExplorerSortTexts());
  // The owner reads the settings once its handlers are in place (OnMessage shows a failure)
  // and writes them when the editor closes.
  void LoadSettings();
  void SaveSettings();

  int Layout() const { return FLayout; }
  void SetLayout(int layout);
  const TExplorerLayout& LayoutGeometry() const { return FGeometry; }

  // The sort combo: its items and the selected one.
  const std::vector<std::string>& SortItems() const { return FSortItems; }
  int SortIndex() const { return FSortIndex; }
  void cmbSortKindChange(int index);
  bool ShowNames() const { return FShowNames; }
  void CBShowNamesClick(bool checked);
  void BZoomMesClick();
  void BZoomMenysClick();
  // "Buscar mis imágenes": fromUser asks the picker first; without it the current folder is
  // loaded again.
  void BSeldirClick(bool fromUser);
  void ShellNotify1Notify(TShellNotifyEvent event, const std::string& path1,
                          const std::string& path2);

  // The folder shown in LPath (the window shortens it to its width).
  const std::string& PathText() const { return FPathText; }
  bool Busy() const { return FBusy; }

  TPhotoHintTexts HintTexts;
  // A folder the user chose becomes the current album's photo folder.
  std::function<void(const std::string& folder)> OnPhotoFolderChosen;
  // Settings that cannot be read or written; the window shows the message.
  std::function<void(const std::string& message)> OnMessage;
  // The hourglass on or off.
  std::function<void(bool busy)> OnBusy;
  std::function<void()> OnLayoutChanged;
  // The folder shown in LPath changed.
  std::function<void()> OnPathChanged;

 private:
  void LoadImages(bool sync, const std::string& folder);
  void WatchFolder(const std::string& folder);
  void SortLoaded();
  bool ShownFolderAvailable() const;
  void AttachHint(TThumbnailViewer& viewer);

  TFrmSelectCarpeta& FPicker;
  TSetup FSetup;
  TFrameEntradaSingle FFrame;
  TShellNotify FNotify;
  std::vector<std::string> FExtensions{".JPG", ".BMP", ".TIF"};
  TExplorerSortTexts FSortTexts;
  std::vector<std::string> FSortItems;
  int FSortIndex = -1;
  int FLayout = 0;
  TExplorerLayout FGeometry = TExplorerLayout::Of(0);
  bool FShowNames = true;
  std::string FPathText;
  // The drive the shown folder lies on, as the mount table had it when it was loaded.
  std::filesystem::path FShownDrive;
  bool FBusy = false;
};

}  // namespace sources
