/*
 * Runs the image explorer: it joins the folder picker, the thumbnail browser, the sort combo and
 * the notices of drives and folders coming or going. BSeldirClick takes the picker's folder to
 * LoadImages, which watches it and fills the browser; the browser's OnLoaded then applies the
 * chosen sort. InitFrame has to run before the first load, since it sets the viewer class and that
 * handler. FBusy is shared by loading and zooming, and blocks a new folder load while set.
 */
#include "sources/explorer/frame_explorer_imas2.h"

#include <algorithm>
#include <system_error>

#include "foundation/settings/app_folders.h"
#include "foundation/util/folder_helpers.h"
#include "foundation/util/mount_table.h"
#include "platform/ini_file.h"
#include "sources/browser/busy_signal.h"
#include "sources/browser/thumbnail_sort.h"
#include "sources/drag/do_bitmap_shape.h"
#include "sources/thumbs/thumbnail_viewer.h"

namespace sources {

namespace fs = std::filesystem;

using foundation::IsFolder;

TFrameExplorerImas2::TSetup TFrameExplorerImas2::DefaultSetup() {
  using foundation::TAppFolders;
  TSetup setup;
  setup.SettingsFile = TAppFolders::GetUserAppDir() / kSettingsFile;
  setup.Desktop = TAppFolders::GetSpecialFolderPath(foundation::sfDesktopDirectory);
  return setup;
}

// FNotify reads the mount table path from FSetup, not from setup, which has been moved from by
// then; FSetup must therefore stay declared before FNotify.
TFrameExplorerImas2::TFrameExplorerImas2(TFrmSelectCarpeta& picker, TSetup setup)
    : FPicker(picker), FSetup(std::move(setup)), FNotify(FSetup.MountTable) {
  FNotify.SetNotifyEvents({TShellNotifyEvent::neDriveAdd, TShellNotifyEvent::neDriveRemoved,
                           TShellNotifyEvent::neMediaInserted, TShellNotifyEvent::neMediaRemoved,
                           TShellNotifyEvent::neMkDir, TShellNotifyEvent::neRmDir});
  // Set before SetActive, so that the handler is in place for the first event.
  FNotify.OnNotify = [this](TShellNotify&, TShellNotifyEvent event, const std::string& path1,
                            const std::string& path2) { ShellNotify1Notify(event, path1, path2); };
  try {
    FNotify.SetActive(true);
  } catch (const EShellNotifyError&) {
    // the explorer works without notifications
  }
  FFrame.ResizeSwitch = false;
}

// The handler captures this, and members declared after FNotify are destroyed before it; clearing
// the handler keeps a late event from reaching them.
TFrameExplorerImas2::~TFrameExplorerImas2() { FNotify.OnNotify = nullptr; }

void TFrameExplorerImas2::InitFrame(const TExplorerSortTexts& texts) {
  FSortTexts = texts;
  FFrame.SetViewerClass(ViewerClassOf<TDOBitmapShape>());
  FFrame.OnLoaded = [this](TFrameEntradaSingle&, int) { SortLoaded(); };
  FSortItems = {texts.Name, texts.Size, texts.Date};
  FSortIndex = 0;
}

// The layout number is just remembered here; the geometry follows in SetLayout, which may also put
// the zoom back to 1.
void TFrameExplorerImas2::LoadSettings() {
  try {
    const platform::TIniFile ini(FSetup.SettingsFile, platform::TIniFile::TUpdateMode::Buffered);
    // A stored zoom of 0 or less is raised to 1.
    FFrame.SetZoom(std::max(kMinZoom, ini.ReadInteger(kSection, "ZOOM", 1)));
    FShowNames = ini.ReadBool(kSection, "SHOW_NAMES", true);
    FFrame.SetShowNames(FShowNames);
    FLayout = ini.ReadInteger(kSection, "LAYOUT", 1);
    const std::string lastDir = ini.ReadString(kSection, "LAST_DIR", FSetup.Desktop.string());
    // When the last folder is gone, the picker keeps the folder it has.
    if (IsFolder(lastDir)) FPicker.SetFolder(lastDir);
  } catch (const std::exception& error) {
    if (OnMessage) OnMessage(error.what());
  }
}

void TFrameExplorerImas2::SaveSettings() {
  try {
    platform::TIniFile ini(FSetup.SettingsFile, platform::TIniFile::TUpdateMode::Buffered);
    ini.WriteInteger(kSection, "ZOOM", FFrame.Zoom());
    ini.WriteBool(kSection, "SHOW_NAMES", FShowNames);
    ini.WriteInteger(kSection, "LAYOUT", FLayout);
    ini.WriteString(kSection, "LAST_DIR", FPicker.GetFolder());
    ini.UpdateFile();
  } catch (const std::exception& error) {
    if (OnMessage) OnMessage(error.what());
  }
}

// The number is stored as given, even outside 0..3, where the geometry falls back to layout 0. A
// layout that keeps the zoom sorts the thumbnails again by the last kind used.
void TFrameExplorerImas2::SetLayout(int layout) {
  FLayout = layout;
  FGeometry = TExplorerLayout::Of(layout);
  if (FGeometry.ResetsZoom)
    FFrame.SetZoom(1);
  else
    FFrame.SortThumbnails(FFrame.LastSortKind());
  if (OnLayoutChanged) OnLayoutChanged();
}

// An index outside the list becomes -1, no selection, and SortLoaded then leaves the thumbnails in
// their order.
void TFrameExplorerImas2::cmbSortKindChange(int index) {
  FSortIndex = index >= 0 && index < static_cast<int>(FSortItems.size()) ? index : -1;
  SortLoaded();
}

// Runs after each load and each change of the combo. The picker's folder is checked first, so a
// vanished one is replaced by the desktop even when no sort is selected.
void TFrameExplorerImas2::SortLoaded() {
  if (!IsFolder(FPicker.GetFolder())) FPicker.SetFolder(FSetup.Desktop);
  if (FSortIndex < 0) return;
  const std::string& text = FSortItems[FSortIndex];
  // The kind is found by text, not by position, so the items can be reordered in InitFrame without
  // touching this.
  if (text == FSortTexts.Name)
    FFrame.SortThumbnails(static_cast<int>(TSortKind::skName));
  else if (text == FSortTexts.Date)
    FFrame.SortThumbnails(static_cast<int>(TSortKind::skDate));
  else if (text == FSortTexts.Size)
    FFrame.SortThumbnails(static_cast<int>(TSortKind::skSize));
}

void TFrameExplorerImas2::CBShowNamesClick(bool checked) {
  FShowNames = checked;
  FFrame.SetShowNames(checked);
}

void TFrameExplorerImas2::BZoomMesClick() {
  TBusySignal busy(OnBusy, FBusy);
  FFrame.SetZoom(FFrame.Zoom() + 1);
}

// Cells need a positive size: the zoom stops at 1.
void TFrameExplorerImas2::BZoomMenysClick() {
  // Returns before the busy signal, so a click at the lowest zoom does not flash the hourglass.
  if (FFrame.Zoom() <= kMinZoom) return;
  TBusySignal busy(OnBusy, FBusy);
  FFrame.SetZoom(FFrame.Zoom() - 1);
}

// Cancelling the picker changes nothing. OnPhotoFolderChosen fires just for a folder the user
// picked, not for a reload, and the path text is updated before the loading starts.
void TFrameExplorerImas2::BSeldirClick(bool fromUser) {
  if (FBusy) return;
  if (fromUser) {
    if (!FPicker.Execute()) return;
    if (OnPhotoFolderChosen) OnPhotoFolderChosen(FPicker.GetFolder());
  }
  FPathText = FPicker.GetFolder();
  if (OnPathChanged) OnPathChanged();
  LoadImages(fromUser, FPicker.GetFolder());
}

void TFrameExplorerImas2::AttachHint(TThumbnailViewer& viewer) {
  viewer.OnMouseEnter = [this](TThumbnailViewer& entered) {
    // Built at the first mouse entry, because PhotoHint reads the file; later entries reuse the
    // text.
    if (entered.Hint().empty()) entered.SetHint(PhotoHint(entered.FileName(), HintTexts));
  };
}

// With sync the browser gets the picker's own file list; otherwise it is given the folder and the
// extensions to load by. A folder that does not exist empties the browser and leaves the watch as
// it was.
void TFrameExplorerImas2::LoadImages(bool sync, const std::string& folder) {
  TBusySignal busy(OnBusy, FBusy);
  FFrame.OnViewerAnnounced2 = [this](TThumbnailViewer& viewer) { AttachHint(viewer); };
  if (!IsFolder(folder)) {
    FFrame.Clear();
    return;
  }
  WatchFolder(folder);
  if (sync) {
    FFrame.Clear();
    // LoadPhotoFiles receives files without their folder, so the folder is set here for
    // ShownFolderAvailable to check later.
    FFrame.SetLoadedFolder(folder);
    FFrame.LoadPhotoFiles(FPicker.GetFileList());
  } else {
    FFrame.LoadFolder(folder, FExtensions, TOperation::opNew, "");
  }
}

void TFrameExplorerImas2::WatchFolder(const std::string& folder) {
  const std::vector<fs::path> drives = foundation::ListBlockMounts(FSetup.MountTable);
  const auto drive = foundation::MountIndexOf(folder, drives);
  // Stays empty when no mount matches; ShownFolderAvailable then goes by the folder alone.
  FShownDrive = drive ? drives[*drive] : fs::path();
  try {
    FNotify.SetPathList({folder});
  } catch (const EShellNotifyError&) {
    // the mount table alone still tells of the drive going
  }
}

// The folder test is not enough: a mount point can remain as a plain directory after its drive is
// gone. The mount table is therefore read again and must still list the drive noted at loading.
bool TFrameExplorerImas2::ShownFolderAvailable() const {
  const std::string& folder = FFrame.LoadedFolder();
  if (!IsFolder(folder)) return false;
  if (FShownDrive.empty()) return true;
  const std::vector<fs::path> drives = foundation::ListBlockMounts(FSetup.MountTable);
  return std::find(drives.begin(), drives.end(), FShownDrive) != drives.end();
}

// The event's kind and paths are ignored; any event just prompts a fresh check of the shown
// folder. Only the picker moves to the desktop here, the thumbnails are not reloaded.
void TFrameExplorerImas2::ShellNotify1Notify(TShellNotifyEvent, const std::string&,
                                             const std::string&) {
  if (FFrame.LoadedFolder().empty()) return;
  if (!ShownFolderAvailable()) FPicker.SetFolder(FSetup.Desktop);
}

}  // namespace sources
