// Import from and export to disk folders, and deletion by mask.
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/sfs_str_func.h"
#include "packages/container/sfs_text.h"
#include "packages/container/sfs_time.h"
#include "packages/container/single_file_system.h"
#include "platform/contained_path.h"
#include "platform/folder_listing.h"

namespace packages {

namespace fs = std::filesystem;

// Both listing functions flatten a tree into a vector of these, with a folder placed ahead of its
// contents, so entries can be handled front to back. The container path below the start is
// relative + name, such as "2020\" + "a.jpg". Entries listed from the container leave attributes
// at 0 and disk empty.
struct TSingleFileSystem::TEntry {
  std::string relative;  // folder below the starting folder, "" or ending in "\"
  std::string name;      // UTF-8
  bool folder = false;
  int32_t attributes = 0;  // of a disk file: hidden (read-only is read when it is stored)
  std::string disk;        // of a disk entry, its path
};

namespace {

// A disk file with one of these attributes is listed only when the caller's attribute mask has it
// too.
constexpr int32_t kSpecialAttributes = faHidden | faSysFile | faVolumeID | faDirectory;
constexpr uint32_t kModeReadWrite = 2;

std::string WithSeparator(std::string folder) {
  // An empty folder stays empty: adding "\" would turn a path relative to the current folder into
  // one that starts at the root.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// A stored name that is one plain name, and nothing that could reach another folder.
void CheckExportName(const std::string& name) {
  // The name is later joined to a disk path. A separator or ".." would lead to another folder, and
  // a NUL would end the path early in calls that take a C string.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/:") != name.npos ||
      name.find('\0') != name.npos)
    throw ESFSError("TSingleFileSystem.ExportFiles - unsafe name in container: '" + name + "'");
}

void SetDiskAttributes(const fs::path& path, int32_t attributes, uint64_t lastWrite) {
  // UTIME_OMIT leaves the access time as it is, so only the modification time changes, in whole
  // seconds.
  const timespec times[2] = {{0, UTIME_OMIT}, {FileTimeToUnixTime(lastWrite), 0}};
  if (::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
    throw ESFSError("TSingleFileSystem.ExportFiles - cannot set the time of '" + path.string() +
                    "'");
  // Removes the write bits for owner, group and others, so 0644 becomes 0444; without faReadOnly
  // the mode stays as it was.
  if (attributes & faReadOnly)
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

}  // namespace

void TSingleFileSystem::Progress(double percent) {
  // FCancel goes to the handler by reference, so a handler can stop a bulk operation, and one that
  // leaves the argument alone keeps an earlier cancel in force.
  if (OnProgress) OnProgress(FCancel, percent);
}

bool TSingleFileSystem::StepProgress(size_t handled, size_t total) {
  // Callers divide by the size of the list they are looping over, so total is never 0 here. Entry
  // 1 of 3 reports 33, entry 2 reports 67.
  Progress(std::round(static_cast<double>(handled) * 100 / static_cast<double>(total)));
  return FCancel;
}

bool TSingleFileSystem::Confirm(const std::string& target, const std::string& source,
                                int overwriteMode) {
  if (overwriteMode == omReplace) return true;
  // Starts as false, so the existing file is kept with omKeep, with omAsk when no handler is
  // installed, and when the handler does not touch the flag.
  bool overwrite = false;
  if (overwriteMode == omAsk && OnConfirmOverwrite) OnConfirmOverwrite(target, source, overwrite);
  return overwrite;
}

// Import.

void TSingleFileSystem::ListDisk(const fs::path& folder, const std::string& relative,
                                 const std::string& mask, int32_t attributes, bool recurse,
                                 std::vector<TEntry>& entries) const {
  // Only the listing here: a file is looked at more closely when it is stored, so that adding a
  // folder of photos the container holds already costs no call per photo.
  std::string prefix = folder.native();
  if (prefix.back() != '/') prefix += '/';
  for (const platform::TFolderEntry& found : platform::ListFolder(folder)) {
    const std::string& name = found.Name;
    const bool folderEntry = found.Kind == platform::TEntryKind::ekFolder;
    // Links, devices, FIFOs and sockets are no files to store; a "\" would split the name.
    if ((!folderEntry && found.Kind != platform::TEntryKind::ekFile) ||
        name.find('\\') != name.npos)
      continue;
    // A leading dot is what makes a disk entry hidden; no other attribute is known at this point.
    TEntry entry{relative, name, folderEntry, name[0] == '.' ? faHidden : 0, prefix + name};
    if (folderEntry) {
      // Folders are not tested against the mask, so "*.jpg" still reaches pictures in subfolders.
      // A hidden folder is left out with its whole tree unless faHidden was asked for.
      if (!recurse || (entry.attributes & faHidden & ~attributes)) continue;
      entries.push_back(entry);
      ListDisk(entry.disk, relative + name + "\\", mask, attributes, recurse, entries);
    } else if ((entry.attributes & kSpecialAttributes & ~attributes) == 0 &&
               MatchesMask(name, mask, true)) {
      entries.push_back(std::move(entry));
    }
  }
}

void TSingleFileSystem::ImportEntry(const TEntry& entry, int overwriteMode, bool askPasswords) {
  if (!entry.relative.empty()) ForceDirectories(entry.relative);
  const std::string target = entry.relative + entry.name;
  if (entry.folder) {
    ForceDirectories(target);
    return;
  }
  const fs::path source = entry.disk;
  // Declining is not an error: the entry is skipped, and AddFiles still counts it as handled.
  if (FileExists(target) && !Confirm(target, source.string(), overwriteMode)) return;
  struct stat st {};
  // The entry may have changed since it was listed, so its kind is checked again. lstat does not
  // follow links, so a link now in its place raises instead of importing what it points to. The
  // same result supplies the read-only bit and the time below.
  if (::lstat(source.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
    throw ESFSError("TSingleFileSystem.StoreDiskFile - \"" + source.string() + "\" is not a file.");
  // Only the owner's write bit decides: mode 0444 gives faReadOnly, 0644 does not.
  const int32_t fileAttributes = entry.attributes | ((st.st_mode & S_IWUSR) ? 0 : faReadOnly);
  FCurrentFileName = source.string();
  std::string password;
  if (askPasswords && !AskPassword(FCurrentFileName, password)) password.clear();
  StoreDiskFile(target, source, password, 0, [this](double percent) {
    if (OnFileProgress) OnFileProgress(FCurrentFileName, percent);
  });
  FileSetAttr(target, fileAttributes);
  // The date is set through a handle, so the stored file is opened again with the password it was
  // just stored under.
  const int32_t handle = FileOpen(target, kModeReadWrite, password, "", "");
  if (handle >= 0) {
    FileSetDate(handle, FileTimeToLocalDosDateTime(UnixTimeToFileTime(st.st_mtime)));
    FileClose(handle);
  }
}

int TSingleFileSystem::AddFiles(const fs::path& diskMask, std::string_view targetFolder,
                                int32_t attributes, bool recurse, int overwriteMode,
                                bool askPasswords) {
  // A copy, because GetCurrentDir returns a reference and the current folder changes below.
  const std::string remembered = GetCurrentDir();
  if (!targetFolder.empty() && (!ForceDirectories(targetFolder) || !ChDir(targetFolder))) {
    ChDir(remembered);
    return 0;
  }
  FCancel = false;
  Progress(0);
  const bool folderOnly = !diskMask.empty() && !diskMask.has_filename();
  const fs::path folder = folderOnly ? diskMask : diskMask.parent_path();
  const std::string mask =
      folderOnly || diskMask.filename().empty() ? std::string("*.*") : diskMask.filename().string();
  const fs::path start = folder.empty() ? fs::path(".") : folder;
  std::vector<TEntry> entries;
  std::error_code error;
  // The list is complete before the first file is stored, which gives the progress its total. A
  // start that is no folder leaves it empty, and the result is 0.
  if (fs::is_directory(start, error)) ListDisk(start, "", mask, attributes, recurse, entries);
  size_t handled = 0;
  for (const TEntry& entry : entries) {
    try {
      ImportEntry(entry, overwriteMode, askPasswords);
    } catch (const std::exception&) {
      // The exception goes no further; the caller sees a short count. If the third of five entries
      // fails, the result is 2, and the first two stay stored.
      FCancel = true;  // a file that cannot be stored ends the import
      break;
    }
    if (StepProgress(++handled, entries.size())) break;
  }
  Progress(100);
  if (!targetFolder.empty()) ChDir(remembered);
  return static_cast<int>(handled);
}

// Export.

void TSingleFileSystem::ListContainer(const std::string& folder, const std::string& relative,
                                      const std::string& mask, int32_t attributes, bool recurse,
                                      std::vector<TEntry>& entries) {
  const std::optional<std::string> ansiMask = ToAnsi(mask);
  // A mask that ToAnsi cannot convert lists nothing.
  if (!ansiMask) return;
  const std::string prefix = WithSeparator(folder);
  std::vector<TEntry> found;
  TSFSSearchRec rec;
  // Folders are searched for when recursing even if the caller did not ask for them, and the mask
  // is applied below to files only, so folders of any name are entered.
  for (int code = FindFirst(prefix + "*.*", attributes | (recurse ? faDirectory : 0), rec);
       code == sfsOk; code = FindNext(rec)) {
    const bool isFolder = (rec.Attr & faDirectory) != 0;
    if (isFolder || MatchesMask(rec.FindData.cFileName, *ansiMask, true))
      found.push_back(TEntry{relative, rec.Name, isFolder, 0, {}});
  }
  // Closed before the recursion below, so that nested folders do not each hold a search slot.
  FindClose(rec);
  for (const TEntry& entry : found) {
    // Runs before the entry is queued, and ExportFiles lists everything first, so one bad name
    // raises before any file is written.
    CheckExportName(entry.name);
    if (entry.folder && !recurse) continue;
    entries.push_back(entry);
    if (entry.folder)
      ListContainer(prefix + entry.name, relative + entry.name + "\\", mask, attributes, recurse,
                    entries);
  }
}

void TSingleFileSystem::ExportEntry(const TEntry& entry, const std::string& folder,
                                    const fs::path& target, int overwriteMode) {
  const std::string source = WithSeparator(folder) + entry.relative + entry.name;
  if (!entry.relative.empty())
    fs::create_directories(platform::ContainedPath(target, entry.relative));
  const fs::path disk = platform::ContainedPath(target, entry.relative + entry.name);
  if (entry.folder) {
    fs::create_directories(disk);
    return;
  }
  std::error_code error;
  // symlink_status looks at the link itself, so even a link whose target is gone counts as
  // existing.
  if (fs::exists(fs::symlink_status(disk, error))) {
    if (!Confirm(disk.string(), source, overwriteMode)) return;
    fs::permissions(disk, fs::perms::owner_write, fs::perm_options::add, error);
    fs::remove(disk, error);
  }
  FCurrentFileName = source;
  TSFSFileStream stream(this, source, 0, FPassword);
  // Errors from the removal above are dropped, so this second look decides: whatever still stands
  // at the path raises instead of being written into.
  if (fs::exists(fs::symlink_status(disk, error)))
    throw ESFSError("Error in TSingleFileSystem.ExportFiles - file '" + disk.string() +
                    "' cannot be overwritten.");
  stream.SetOnProgress([this](double percent) {
    if (OnFileProgress) OnFileProgress(FCurrentFileName, percent);
  });
  stream.SaveToFile(disk);
  // Comes after SaveToFile, since writing the data would move the modification time again.
  const TDirItem& item = FDirs->ReadItem(FDirs->ResolvePath(source));
  SetDiskAttributes(disk, item.Attributes(), item.LastWriteTime());
}

void TSingleFileSystem::ExportFiles(std::string_view mask, const fs::path& targetFolder,
                                    int32_t attributes, bool recurse, int overwriteMode) {
  std::error_code error;
  const fs::path target = fs::absolute(targetFolder.empty() ? fs::current_path() : targetFolder);
  fs::create_directories(target, error);
  if (!fs::is_directory(target, error)) return;
  FCancel = false;
  Progress(0);
  const std::string full(mask);
  const size_t separator = full.find_last_of("\\/");
  // "photos\*.jpg" gives folder "photos", "\*.jpg" gives the root "\", and "*.jpg" gives "", the
  // current folder.
  const std::string folder = separator == std::string::npos ? ""
                             : separator == 0               ? "\\"
                                                            : full.substr(0, separator);
  std::string nameMask = separator == std::string::npos ? full : full.substr(separator + 1);
  if (nameMask.empty()) nameMask = "*.*";
  std::vector<TEntry> entries;
  if (folder.empty() || DirectoryExists(folder))
    ListContainer(folder, "", nameMask, attributes, recurse, entries);
  size_t handled = 0;
  for (const TEntry& entry : entries) {
    // Unlike AddFiles, an exception here passes to the caller, so the remaining entries and the
    // final 100 percent are not reached.
    ExportEntry(entry, folder, target, overwriteMode);
    if (StepProgress(++handled, entries.size())) break;
  }
  Progress(100);
}

// Deletion by mask.

int TSingleFileSystem::DeleteFiles(std::string_view mask, int32_t attributes, bool recurse) {
  std::string full(mask);
  // "photos\" becomes "photos" and so names the folder itself, not its contents. A lone "\" is
  // kept and ends up as "*.*" in the root.
  if (full.size() > 1 && (full.back() == '\\' || full.back() == '/')) full.pop_back();
  const size_t separator = full.find_last_of("\\/");
  const std::string prefix = separator == std::string::npos ? "" : full.substr(0, separator + 1);
  std::string nameMask = separator == std::string::npos ? full : full.substr(separator + 1);
  if (nameMask.empty()) nameMask = "*.*";
  // Names are gathered and the search closed before anything is deleted, so the search never runs
  // over a directory that is changing.
  std::vector<std::pair<std::string, bool>> found;
  TSFSSearchRec rec;
  for (int code = FindFirst(prefix + nameMask, attributes, rec); code == sfsOk;
       code = FindNext(rec))
    found.emplace_back(rec.Name, (rec.Attr & faDirectory) != 0);
  FindClose(rec);
  int deleted = 0;
  for (const auto& [name, isFolder] : found) {
    const std::string path = prefix + name;
    if (!isFolder) {
      deleted += DeleteFile(path) ? 1 : 0;
    } else if (recurse) {
      // A folder that was found is emptied with "*.*", whatever mask found it, but with the same
      // attributes. Only files add to the count; the folder removed next does not.
      deleted += DeleteFiles(path + "\\*.*", attributes, true);
      if (!RemoveDir(path))
        throw ESFSError("TSingleFileSystem.DeleteFiles - could not delete directory '" + path +
                        "'");
    }
  }
  return deleted;
}

}  // namespace packages
