#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace sources {

enum class TShellNotifyEvent {
  neAssocChanged,
  neAttributes,
  neCreate,
  neDelete,
  neDriveAdd,
  neDriveAddGUI,
  neDriveRemoved,
  neMediaInserted,
  neMediaRemoved,
  neMkDir,
  neNetShare,
  neNetUnshare,
  neRenameFolder,
  neRenameItem,
  neRmDir,
  neServerDisconnect,
  neUpdateDir,
  neUpdateImage,
  neUpdateItem,
  neOther,
};
using TShellNotifyEvents = std::set<TShellNotifyEvent>;

// The notifier could not start watching: the system's reason.
class EShellNotifyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Tells of drives and media coming and going (the mount table) and of changes inside the
// watched folders (inotify; each folder itself, not its sub-folders). A drive mounted or
// unmounted is neDriveAdd / neDriveRemoved with its mount point, an optical disc
// neMediaInserted / neMediaRemoved; the file system of a watched folder unmounted under it is
// neDriveRemoved with that folder. Nothing runs on its own: the window layer waits on
// Descriptors() and calls ProcessPending, which fires OnNotify on the caller's thread.
//
//   TShellNotify notify;
//   notify.OnNotify = [](auto&, TShellNotifyEvent e, auto& path1, auto&) { ... };
//   notify.SetActive(true);
class TShellNotify {
 public:
  using TNotifyHandler = std::function<void(TShellNotify& sender, TShellNotifyEvent event,
                                            const std::string& path1, const std::string& path2)>;

  explicit TShellNotify(std::filesystem::path mountTable = "/proc/self/mounts");
  ~TShellNotify();
  TShellNotify(const TShellNotify&) = delete;
  TShellNotify& operator=(const TShellNotify&) = delete;

  bool Active() const { return FInotify >= 0; }
  // Raises EShellNotifyError when watching cannot start; the notifier stays inactive.
  void SetActive(bool active);

  // An empty set means every event.
  const TShellNotifyEvents& NotifyEvents() const { return FEvents; }
  const std::vector<std::string>& PathList() const { return FPaths; }
  // Both restart an active notifier with the new value.
  void SetNotifyEvents(const TShellNotifyEvents& events);
  void SetPathList(const std::vector<std::string>& paths);

  // What to wait on for readability (and, for the system's mount table, for POLLPRI).
  std::vector<int> Descriptors() const;
  // Handles every change already reported, without blocking.
  void ProcessPending();
  // Waits up to timeoutMs for a report and handles it; false when none came.
  bool WaitAndProcess(int timeoutMs);

  TNotifyHandler OnNotify;

 private:
  void Activate();
  void Deactivate();
  template <typename Change>
  void Restarted(Change change);
  bool PolledTable() const;
  void WatchTable();
  void WatchFolders();
  void ReadFolderEvents();
  void CompareMounts();
  void Fire(TShellNotifyEvent event, const std::string& path1, const std::string& path2 = {});
  void Dispatch();

  struct TChange {
    TShellNotifyEvent Event;
    std::string Path1;
    std::string Path2;
  };

  std::filesystem::path FMountTable;
  TShellNotifyEvents FEvents;
  std::vector<std::string> FPaths;
  int FInotify = -1;
  int FTableFd = -1;
  int FTableWatch = -1;
  std::map<int, std::string> FFolderWatches;
  // Mount point and whether it is an optical disc, as last read.
  std::map<std::string, bool> FMounts;
  std::vector<TChange> FChanges;
};

}  // namespace sources
