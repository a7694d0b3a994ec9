/*
 * Turns inotify events and mount table differences into OnNotify calls. Activation opens an
 * inotify descriptor, adds the table and folder watches and takes a snapshot of the mounts; from
 * then on ProcessPending reads whatever has arrived. The reading methods only queue changes
 * through Fire, and Dispatch hands the batch to the handler once reading is over. FInotify doubles
 * as the active flag, and a new filter or path list goes through a stop and a fresh start.
 */
#include "sources/explorer/shell_notify.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "foundation/util/drive_kind.h"
#include "foundation/util/mount_table.h"

namespace sources {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kFolderMask = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB |
                                 IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
// A table rewritten in place ends with IN_CLOSE_WRITE, one replaced by a rename with IN_MOVED_TO.
constexpr uint32_t kTableMask = IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE;

std::map<std::string, bool> ReadMounts(const fs::path& table) {
  std::map<std::string, bool> mounts;
  for (const foundation::TMountEntry& mount : foundation::ReadMountTable(table)) {
    // Entries without a device node, such as proc or tmpfs, are no drives and never reach the
    // comparison.
    if (!mount.Device.starts_with("/dev/")) continue;
    const bool disc =
        foundation::DriveKindOfMount(mount.Type, mount.Device, "/sys/block") == foundation::dkCDROM;
    // Keyed by mount point: when one point is listed twice, the later entry decides the disc flag.
    mounts[mount.Point.string()] = disc;
  }
  return mounts;
}

// Reads errno, so it must be called right after the failing call, before another one can overwrite
// it.
std::string SystemReason(const std::string& what) { return what + ": " + std::strerror(errno); }

TShellNotifyEvent ItemEvent(uint32_t mask, TShellNotifyEvent folder, TShellNotifyEvent file) {
  return (mask & IN_ISDIR) ? folder : file;
}

}  // namespace

TShellNotify::TShellNotify(fs::path mountTable) : FMountTable(std::move(mountTable)) {}

TShellNotify::~TShellNotify() { Deactivate(); }

void TShellNotify::SetActive(bool active) {
  // Asking for the current state does nothing, so a repeated SetActive(true) keeps the mount
  // snapshot and the watches.
  if (active == Active()) return;
  if (active)
    Activate();
  else
    Deactivate();
}

// Applies a setting while the notifier is stopped, since the watches are built from FPaths only in
// Activate. Changes still queued are dropped by the stop. If the new start throws, the new setting
// stays and the notifier is left inactive.
template <typename Change>
void TShellNotify::Restarted(Change change) {
  const bool wasActive = Active();
  Deactivate();
  change();
  if (wasActive) Activate();
}

void TShellNotify::SetNotifyEvents(const TShellNotifyEvents& events) {
  Restarted([&] { FEvents = events; });
}

void TShellNotify::SetPathList(const std::vector<std::string>& paths) {
  Restarted([&] { FPaths = paths; });
}

// The kernel's mount table signals a change with POLLPRI; a table of a test is an ordinary
// file, rewritten as a whole, that inotify watches through its folder.
bool TShellNotify::PolledTable() const { return FMountTable.string().starts_with("/proc/"); }

void TShellNotify::Activate() {
  FInotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (FInotify < 0) throw EShellNotifyError(SystemReason("inotify"));
  try {
    WatchTable();
    WatchFolders();
  } catch (...) {
    // Closes whatever was opened before the failure, so that Active() is false again when the
    // exception reaches the caller.
    Deactivate();
    throw;
  }
  // The snapshot comes after the watches: a mount made in between is already in it. In the reverse
  // order such a mount would go unnoticed until the table changed again.
  FMounts = ReadMounts(FMountTable);
}

void TShellNotify::WatchTable() {
  if (PolledTable()) {
    FTableFd = open(FMountTable.c_str(), O_RDONLY | O_CLOEXEC);
    if (FTableFd < 0) throw EShellNotifyError(SystemReason(FMountTable.string()));
    return;
  }
  // The folder is watched rather than the file because a watch follows the inode: after a
  // replacement by rename it would stay with the old file.
  const fs::path folder = FMountTable.parent_path();
  FTableWatch = inotify_add_watch(FInotify, folder.c_str(), kTableMask);
  if (FTableWatch < 0) throw EShellNotifyError(SystemReason(folder.string()));
}

void TShellNotify::WatchFolders() {
  for (const std::string& path : FPaths) {
    const int watch = inotify_add_watch(FInotify, path.c_str(), kFolderMask);
    // One path that cannot be watched fails the whole activation.
    if (watch < 0) throw EShellNotifyError(SystemReason(path));
    // inotify returns the same number for the same folder, so of two spellings of one folder the
    // later is the one reported.
    FFolderWatches[watch] = path;
  }
}

// May be called in any state: each descriptor is tested before it is closed. Closing the inotify
// descriptor also removes its watches, so the map is simply cleared.
void TShellNotify::Deactivate() {
  if (FTableFd >= 0) close(FTableFd);
  if (FInotify >= 0) close(FInotify);
  FTableFd = FInotify = FTableWatch = -1;
  FFolderWatches.clear();
  FMounts.clear();
  FChanges.clear();
}

std::vector<int> TShellNotify::Descriptors() const {
  std::vector<int> fds;
  if (FInotify >= 0) fds.push_back(FInotify);
  if (FTableFd >= 0) fds.push_back(FTableFd);
  return fds;
}

bool TShellNotify::WaitAndProcess(int timeoutMs) {
  if (!Active()) return false;
  // Without a polled table FTableFd is -1, and the count given to poll leaves the second entry
  // out.
  std::array<pollfd, 2> fds{pollfd{FInotify, POLLIN, 0}, pollfd{FTableFd, POLLPRI, 0}};
  const int count = poll(fds.data(), FTableFd >= 0 ? 2 : 1, timeoutMs);
  // A timeout gives 0 and a wait interrupted by a signal -1; both count as no report.
  if (count <= 0) return false;
  ProcessPending();
  return true;
}

void TShellNotify::ProcessPending() {
  if (!Active()) return;
  ReadFolderEvents();
  if (FTableFd >= 0) {
    pollfd table{FTableFd, POLLPRI, 0};
    if (poll(&table, 1, 0) > 0 && (table.revents & (POLLPRI | POLLERR))) {
      lseek(FTableFd, 0, SEEK_SET);
      CompareMounts();
    }
  }
  Dispatch();
}

// After reading, so that a handler may restart the notifier.
void TShellNotify::Dispatch() {
  // The batch leaves FChanges before the first call: a handler that restarts the notifier clears
  // that vector, which would break a loop over it. The rest of the batch is still delivered.
  const std::vector<TChange> changes = std::exchange(FChanges, {});
  for (const TChange& change : changes)
    if (OnNotify) OnNotify(*this, change.Event, change.Path1, change.Path2);
}

void TShellNotify::ReadFolderEvents() {
  alignas(inotify_event) std::array<char, 16384> buffer;
  bool tableChanged = false;
  // The descriptor is non-blocking, so reading goes on until the queue is empty and read returns
  // -1.
  for (;;) {
    const ssize_t length = read(FInotify, buffer.data(), buffer.size());
    if (length <= 0) break;
    // The two halves of a rename carry the same cookie and are matched within one read.
    std::map<uint32_t, std::string> movedFrom;
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
      // Records vary in length: with a 16-byte header and len 32 the next one starts 48 bytes on.
      // Advancing before the record is handled lets the continue statements below move on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      // An event about the watched folder itself has no name; the path is then the folder's own.
      const std::string name = event->len ? event->name : "";
      if (event->wd == FTableWatch) {
        tableChanged |= name == FMountTable.filename().string();
        continue;
      }
      const auto folder = FFolderWatches.find(event->wd);
      if (folder == FFolderWatches.end()) continue;
      const std::string path =
          name.empty() ? folder->second : (fs::path(folder->second) / name).string();
      // The first matching bit decides. IN_IGNORED, which follows a removed watch, matches no
      // branch and reports nothing.
      const uint32_t mask = event->mask;
      if (mask & IN_UNMOUNT)
        Fire(TShellNotifyEvent::neDriveRemoved, folder->second);
      else if (mask & (IN_DELETE_SELF | IN_MOVE_SELF))
        Fire(TShellNotifyEvent::neRmDir, folder->second);
      else if (mask & IN_CREATE)
        Fire(ItemEvent(mask, TShellNotifyEvent::neMkDir, TShellNotifyEvent::neCreate), path);
      else if (mask & IN_DELETE)
        Fire(ItemEvent(mask, TShellNotifyEvent::neRmDir, TShellNotifyEvent::neDelete), path);
      else if (mask & IN_MOVED_FROM)
        movedFrom[event->cookie] = path;
      else if (mask & IN_MOVED_TO) {
        const auto from = movedFrom.find(event->cookie);
        if (from != movedFrom.end()) {
          Fire(ItemEvent(mask, TShellNotifyEvent::neRenameFolder, TShellNotifyEvent::neRenameItem),
               from->second, path);
          movedFrom.erase(from);
        } else {
          // No first half is known, so the item came from outside and counts as new.
          Fire(ItemEvent(mask, TShellNotifyEvent::neMkDir, TShellNotifyEvent::neCreate), path);
        }
      } else if (mask & IN_ATTRIB)
        Fire(TShellNotifyEvent::neAttributes, path);
      else if (mask & IN_CLOSE_WRITE)
        Fire(TShellNotifyEvent::neUpdateItem, path);
    }
    // Moved out of the watched folder: gone from it.
    for (const auto& [cookie, path] : movedFrom) Fire(TShellNotifyEvent::neDelete, path);
  }
  // Compared once after the reading, however many events the table caused.
  if (tableChanged) CompareMounts();
}

// Reports the difference between two snapshots, removals first. With /media/a before and /media/b
// now, /media/a is reported as removed and then /media/b as added. A removed point takes its disc
// flag from the old snapshot, as the new one no longer has it.
void TShellNotify::CompareMounts() {
  std::map<std::string, bool> now = ReadMounts(FMountTable);
  const std::map<std::string, bool> before = std::exchange(FMounts, now);
  for (const auto& [point, disc] : before)
    if (!now.contains(point))
      Fire(disc ? TShellNotifyEvent::neMediaRemoved : TShellNotifyEvent::neDriveRemoved, point);
  for (const auto& [point, disc] : now)
    if (!before.contains(point))
      Fire(disc ? TShellNotifyEvent::neMediaInserted : TShellNotifyEvent::neDriveAdd, point);
}

void TShellNotify::Fire(TShellNotifyEvent event, const std::string& path1,
                        const std::string& path2) {
  // The filter applies when a change is queued; no handler runs here.
  if (FEvents.empty() || FEvents.contains(event)) FChanges.push_back({event, path1, path2});
}

}  // namespace sources
