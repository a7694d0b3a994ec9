// The project store: the single-file container that holds a saved project.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <memory>
#include <sstream>
#include <unordered_set>

#include "engine/resources/dtp_resource.h"
#include "foundation/images/image_files.h"
#include "foundation/settings/version_info.h"
#include "foundation/util/util.h"
#include "packages/container/dir_item.h"
#include "packages/container/page_file_manager.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/sfs_str_func.h"
#include "packages/container/single_file_system.h"
#include "packages/package.h"
#include "packages/project_photo_store.h"
#include "packages/store_search.h"
#include "platform/bitmap32.h"
#include "platform/contained_path.h"
#include "platform/cp1252.h"
#include "platform/folder_listing.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"

namespace fs = std::filesystem;

namespace packages {

namespace {

constexpr uint32_t kModeReadWrite = 2;
constexpr uint32_t kModeRead = 0;
constexpr uint32_t kModeReadShared = 0x40;
// One backslash, the store's top folder. Names are built on it by prefixing, so "IMA_SRC" becomes
// "\IMA_SRC" and no longer depends on the folder last chosen with ChDir.
constexpr const char* kRoot = "\\";
constexpr const char* kHighRes = "IMA_HIGHRES";

// The one open store of the process.
std::unique_ptr<TSingleFileSystem> gOpenStore;

// Joins with a backslash, as store names need: ("OLD_DATA", "a.jpg") gives "OLD_DATA\a.jpg". An
// empty folder gives the bare name, which the store then looks up in its current folder.
std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "\\" + name;
}

// Opens a container for one call and enters the folder, so the caller's names and masks are
// relative to it. The caller owns the result, and the container is freed when that pointer goes
// out of scope. Streams opened on it hold a raw pointer to it, so they must be declared after it
// to be destroyed first.
std::unique_ptr<TSingleFileSystem> OpenAt(const fs::path& storeFile, uint32_t mode,
                                          const std::string& folder) {
  auto store = std::make_unique<TSingleFileSystem>(storeFile, mode);
  if (!folder.empty()) store->ChDir(folder);
  return store;
}

// The environment's locale, made once: building it reads the locale files.
const std::locale& EnvironmentLocale() {
  static const std::locale locale = [] {
    try {
      return std::locale("");
    } catch (const std::runtime_error&) {
      return std::locale::classic();  // one that is not installed: the classic form
    }
  }();
  return locale;
}

// Local time in the date and time form of the environment's locale, so the text differs between
// machines and is not a fixed format to parse. localtime_r fills the caller's struct instead of
// the buffer that localtime shares between callers.
std::string LocalDateTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::ostringstream text;
  text.imbue(EnvironmentLocale());
  text << std::put_time(&local, "%x %X");
  return text.str();
}

// Builds the text of config.txt as "key=value" lines ending in CR LF. The template is named by its
// stem, so "x/Basic.zip" gives "nvt=Basic"; just the last extension goes, so "Basic.v2.zip" gives
// "Basic.v2". The values are inserted as they are, so a line break in one of them would start a
// new line in the file.
std::string ConfigText(const std::string& productId, const std::string& collection,
                       int extendedCover, const fs::path& templatePackage, const std::string& dir,
                       const std::string& version, int templateVersion, bool created) {
  std::string text = "prod=" + productId + "\r\ncol=" + collection +
                     "\r\nextended_cover=" + std::to_string(extendedCover) +
                     "\r\nnvt=" + templatePackage.stem().string() + "\r\ndir=" + dir +
                     "\r\nversion=" + version +
                     "\r\ntemplate_version=" + std::to_string(templateVersion) + "\r\n";
  // These two lines describe the birth of the project, so they are written for a newly made store
  // alone.
  if (created)
    text += "project_init_date=" + LocalDateTimeText() +
            "\r\nproject_init_version=" + foundation::TCEVersionInfo().FileVersion() + "\r\n";
  // The whole text is converted once at the end, so the pieces above must be UTF-8.
  return platform::Utf8ToCp1252(text);
}

// The folded names of the plain files on disk matching the mask ("folder/*.*"; a link counts as
// what it points to): each name is folded once, so matching a store folder against it stays
// linear in the number of photos.
std::unordered_set<std::string> FoldedDiskFileNames(const fs::path& diskMask) {
  std::unordered_set<std::string> names;
  const fs::path folder = diskMask.parent_path();
  const std::string mask = diskMask.filename().string();
  for (const platform::TFolderEntry& entry : platform::ListFolder(folder)) {
    // Sub-folders are left out, so a folder on disk that happens to bear a photo's name does not
    // count as that photo.
    if (platform::IsFileOrLinkToFile(folder, entry) && MatchesMask(entry.Name, mask, true))
      names.insert(platform::FoldNameCase(entry.Name));
  }
  return names;
}

}  // namespace

// The way for the member functions to reach the open store: without a prior OpenStore they get an
// exception instead of a null pointer. The store belongs to the process and not to the object, so
// any TPackage reaches the same one.
TSingleFileSystem& TPackage::Store() {
  if (!gOpenStore) throw EPackageError("project store is not open");
  return *gOpenStore;
}

// The open store

std::vector<std::unique_ptr<TFileInfo>> TPackage::OpenStore(
    const fs::path& storeFile, const std::string& productId, const std::string& collection,
    int extendedCover, const fs::path& templatePackage, const std::string& dir,
    const std::string& version, int templateVersion) {
  // Must be tested before the container is constructed, because create mode makes the file. The
  // answer chooses the mode here and later decides whether an update is begun and whether the
  // config gets its creation lines.
  const bool created = !fs::exists(storeFile);
  gOpenStore =
      std::make_unique<TSingleFileSystem>(storeFile, created ? kModeCreate : kModeReadWrite);
  try {
    return ListAndConfigureStore(productId, collection, extendedCover, templatePackage, dir,
                                 version, templateVersion, created);
  } catch (...) {
    // A store that could not be listed or configured does not stay open: Store() raises again
    // afterwards, and an update already begun is dropped uncommitted. The caller gets the original
    // exception.
    gOpenStore.reset();
    throw;
  }
}

// Lists the store, then renews its config.txt. The list is taken first, so it shows the store as
// it was found, and a new store gives an empty list. It goes one folder deep: "a.txt" in the root
// is listed with an empty folder, "IMA_SRC\p.jpg" as "p.jpg" with folder "IMA_SRC".
std::vector<std::unique_ptr<TFileInfo>> TPackage::ListAndConfigureStore(
    const std::string& productId, const std::string& collection, int extendedCover,
    const fs::path& templatePackage, const std::string& dir, const std::string& version,
    int templateVersion, bool created) {
  TSingleFileSystem& store = Store();
  // A store that exists is changed in place; the changes count only once CloseStore commits.
  if (!created) store.BeginUpdate();
  // The handler keeps a pointer to this package while the store is global, so the package must
  // live until CloseStore or AbandonStore has run.
  store.OnProgress = [this](bool& cancel, double percent) { StoreProgress(cancel, percent); };
  store.SetCompressionLevel(0);
  // The masks below carry no leading backslash, so they need the root as current folder.
  store.ChDir(kRoot);

  std::vector<std::unique_ptr<TFileInfo>> list;
  for (const TStoreEntry& entry : FindStoreEntries(store, "*.*")) {
    if (!entry.IsFolder) {
      list.push_back(std::make_unique<TFileInfo>(TFileInfo{entry.Name, ""}));
      continue;
    }
    for (const std::string& name : StoreFileNames(store, entry.Name + "\\*.*"))
      list.push_back(std::make_unique<TFileInfo>(TFileInfo{name, entry.Name}));
  }
  const std::string config = ConfigText(productId, collection, extendedCover, templatePackage, dir,
                                        version, templateVersion, created);
  platform::TMemoryStream stream(std::vector<uint8_t>(config.begin(), config.end()));
  // Must come before AddStreamSFDS, which deletes an existing config.txt; this way the previous
  // one survives in OLD_DATA. The result is ignored because a new store has no config.txt to move:
  // the call then just creates OLD_DATA and returns false. It also leaves the root as current
  // folder, where the new file belongs.
  MoveStoreFileToFolder("config.txt", "OLD_DATA");
  AddStreamSFDS("config.txt", &stream);
  return list;
}

// Moving the pointer out empties the global first, so the store counts as closed whether or not
// the commit succeeds. A second call finds no store and does nothing but clear the list.
void TPackage::CloseStore(std::vector<std::unique_ptr<TFileInfo>>& list) {
  list.clear();
  // Freed also when the commit fails, which undoes the changes.
  const std::unique_ptr<TSingleFileSystem> store = std::move(gOpenStore);
  if (store) store->CommitUpdate();
}

void TPackage::AbandonStore(std::vector<std::unique_ptr<TFileInfo>>& list) {
  list.clear();
  // Destroying the store with its update uncommitted is what undoes the changes. Without an open
  // store this does nothing.
  gOpenStore.reset();
}

// Writes the stream as a file of the store, replacing a namesake. The name is relative to the
// store's current folder, which this method does not set. A null or empty stream returns before
// the store is touched, so an existing file of that name is kept and not emptied.
void TPackage::AddStreamSFDS(const std::string& name, platform::TStream* stream) {
  if (stream == nullptr || stream->Size() == 0) return;
  TSingleFileSystem& store = Store();
  if (store.FileExists(name)) store.DeleteFile(name);
  // The result of DeleteFile is not looked at; asking again is what detects a file that could not
  // be removed, before create mode is used on its name.
  if (store.FileExists(name)) throw EPackageError("AddStreamSFDS:" + name + ":cannot delete");
  TSFSFileStream file(&store, name, kModeCreate);
  // The caller may have left the position at the end after writing; the copy has to begin at the
  // first byte.
  stream->Seek(0, platform::TSeekOrigin::soBeginning);
  file.LoadFromStream(*stream);
}

// Imports files from disk into a folder of the store, made when missing; an empty folder name
// means the root. The mask is taken by value because it is normalised in place. The result tells
// whether the folder could be made, not whether or how many files were added.
bool TPackage::AddFilesSFDS(fs::path diskMask, const std::string& storeFolder, bool replace) {
  foundation::TUtil::CollapseDoubleBackslashes(diskMask);
  TSingleFileSystem& store = Store();
  bool result = true;
  store.ChDir(kRoot);
  const std::string target = storeFolder.empty() ? "" : kRoot + storeFolder;
  if (!storeFolder.empty() && !store.DirectoryExists(target)) result = store.MkDir(target);
  // A single named file is imported alone: recursing would bring in namesakes from the
  // working folder's subfolders and leave empty copies of those subfolders in the store.
  const bool recurse = diskMask.filename().string().find_first_of("*?") != std::string::npos;
  store.AddFiles(diskMask, target, faAnyFile, recurse, replace ? omReplace : omKeep, false);
  return result;
}

bool TPackage::RemovefilesSFDS(const fs::path& diskMask, const std::string& storeFolder,
                               const std::string& backupFolder) {
  TSingleFileSystem& store = Store();
  // The store's own reports are silenced during the moves, so the loop's file counts are not mixed
  // with its percentages. The handler is set again at the end.
  store.OnProgress = nullptr;
  store.MkDir(std::string(kRoot) + backupFolder);
  const std::unordered_set<std::string> onDisk = FoldedDiskFileNames(diskMask);
  const std::string folder = std::string(kRoot) + storeFolder;
  // The names are collected before the first move, so the moves do not disturb the listing they
  // come from.
  std::vector<std::string> gone;
  for (const std::string& name : StoreFileNames(store, InFolder(folder, "*.*")))
    if (!onDisk.contains(platform::FoldNameCase(name))) gone.push_back(name);
  bool result = true;
  for (size_t i = 0; i < gone.size(); ++i) {
    if (OnProgress) {
      // The event needs a variable for its abort flag, but the answer is not used: this step
      // cannot be cancelled. The count is of files already handled, so three files report 0, 1 and
      // 2 of 3.
      bool ignored = false;
      OnProgress(kProgressMoveOld, ignored, static_cast<int64_t>(i),
                 static_cast<int64_t>(gone.size()));
    }
    // The first failed move ends the loop and makes the result false. Files moved before it stay
    // moved until the store is abandoned.
    if (!result) break;
    result = store.MoveFile(InFolder(folder, gone[i]),
                            InFolder(std::string(kRoot) + backupFolder, gone[i]), "");
  }
  store.OnProgress = [this](bool& cancel, double percent) { StoreProgress(cancel, percent); };
  return result;
}

// Deletes the folder's files first and then the folder; sub-folders are not emptied here. Success
// is judged by the final state, so a folder that was never there also gives true.
bool TPackage::DeleteDirSFDS(const std::string& folder) {
  // An empty name would make the mask below "*.*", which means the files of the root.
  if (folder.empty()) return true;
  TSingleFileSystem& store = Store();
  store.ChDir(kRoot);
  if (store.DirectoryExists(folder)) {
    for (const TStoreEntry& entry : FindStoreEntries(store, InFolder(folder, "*.*")))
      if (!entry.IsFolder) store.DeleteFile(InFolder(folder, entry.Name));
    store.DeleteDirectory(folder);
  }
  return !store.DirectoryExists(folder);
}

// Makes sure that newName exists and oldName does not. When there is no old folder, the new one is
// simply created, which also counts as success. The result comes from looking at both folders
// afterwards, not from the calls' own answers.
bool TPackage::RenameStoreFolder(const std::string& oldName, const std::string& newName) {
  if (oldName.empty()) return true;
  TSingleFileSystem& store = Store();
  store.ChDir(kRoot);
  if (store.DirectoryExists(oldName))
    store.RenameFile(oldName, newName);
  else
    store.MkDir(newName);
  return !store.DirectoryExists(oldName) && store.DirectoryExists(newName);
}

// Folders count too: a mask that matches just a sub-folder gives true. The root is left as the
// current folder.
bool TPackage::StoreFileExists(const std::string& mask) {
  TSingleFileSystem& store = Store();
  store.ChDir(kRoot);
  return !FindStoreEntries(store, mask).empty();
}

// Moves the first match alone, replacing a namesake in the target folder. The mask must name files
// of the root, because the matches come back without their folder and are moved from there. False
// can mean that nothing matched, and the target folder has been created even then.
bool TPackage::MoveStoreFileToFolder(const std::string& mask, const std::string& folder) {
  TSingleFileSystem& store = Store();
  store.ChDir(kRoot);
  if (!store.DirectoryExists(folder)) store.MkDir(folder);
  if (!store.DirectoryExists(folder)) return false;
  const std::vector<std::string> matches = StoreFileNames(store, mask);
  if (matches.empty()) return false;
  const std::string target = InFolder(folder, matches.front());
  if (store.FileExists(target) && !store.DeleteFile(target)) return false;
  return store.MoveFile(matches.front(), target, "");
}

// Stand-alone operations

void TPackage::ReadStoreFile(const fs::path& storeFile, const std::string& name,
                             const std::string& folder, platform::TStream& stream) {
  const auto store = OpenAt(storeFile, kModeRead, folder);
  // A missing file is no error here: the stream is left as it was, so the caller has to tell that
  // case by the stream itself.
  if (!store->FileExists(name)) return;
  TSFSFileStream file(store.get(), name, kModeRead);
  file.SaveToStream(stream);
}

std::unique_ptr<platform::TMemoryStream> TPackage::LoadStoreFileToMemory(
    const fs::path& storeFile, const std::string& name, const std::string& folder) {
  const auto store = OpenAt(storeFile, kModeReadShared, folder);
  TSFSFileStream file(store.get(), name, kModeReadShared);
  auto memory = std::make_unique<platform::TMemoryStream>();
  file.SaveToStream(*memory);
  // The stream is handed over positioned at its end, so a caller must seek to the start before
  // reading it.
  memory->Seek(0, platform::TSeekOrigin::soEnd);
  return memory;
}

void TPackage::LoadResourceFromStore(const fs::path& storeFile, const std::string& name,
                                     engine::TdtpResource& resource, const std::string& folder) {
  const auto store = OpenAt(storeFile, kModeReadShared, folder);
  TSFSFileStream file(store.get(), name, kModeReadShared);
  // The extension goes along with its dot, ".png" for "a.png", since the stream itself is passed
  // without its name.
  resource.LoadFromStream(&file, fs::path(name).extension().string(), 0);
}

// Deletes the first match alone, even when the mask fits several files. No match is accepted
// silently; a failed deletion raises. Like the other stand-alone operations, it begins no update,
// so there is nothing to commit.
void TPackage::DeleteStoreFile(const fs::path& storeFile, const std::string& folder,
                               const std::string& mask) {
  const auto store = OpenAt(storeFile, kModeReadWrite, folder);
  const std::vector<std::string> matches = StoreFileNames(*store, mask);
  if (matches.empty()) return;
  if (!store->DeleteFile(matches.front()))
    throw EPackageError("sfs.DeleteFile failed: " + matches.front());
}

void TPackage::ChangeStoreFileExt(const fs::path& storeFile, const std::string& folder,
                                  const std::string& mask, const std::string& newExtension) {
  const auto store = OpenAt(storeFile, kModeReadWrite, folder);
  const std::vector<std::string> matches = StoreFileNames(*store, mask);
  if (matches.empty()) return;
  const std::string& name = matches.front();
  // The new extension must bring its own dot: "a.jpg" with ".bak" gives "a.bak", with "bak" it
  // gives "abak". Only the last extension is replaced, so "a.b.jpg" becomes "a.b.bak".
  const std::string renamed = fs::path(name).replace_extension().string() + newExtension;
  if (!store->RenameFile(name, renamed)) throw EPackageError("sfs.RenameFile failed: " + name);
}

int TPackage::CountStoreFiles(const fs::path& storeFile, const std::string& folder,
                              const std::string& mask) {
  const auto store = OpenAt(storeFile, kModeRead, folder);
  // Counts whatever the mask matches, folders included, unlike the operations that go through
  // StoreFileNames.
  return static_cast<int>(FindStoreEntries(*store, mask).size());
}

void TPackage::KeepNewestStoreFile(const fs::path& storeFile, const std::string& folder,
                                   const std::string& mask) {
  const auto store = OpenAt(storeFile, kModeReadWrite, folder);
  std::vector<TStoreEntry> matches = FindStoreEntries(*store, mask);
  // Entries with names over 255 bytes take no part: they are neither deleted nor able to count as
  // the newest.
  std::erase_if(matches, [](const TStoreEntry& entry) { return entry.Name.size() > 255; });
  if (matches.size() < 2) return;
  // Oldest first, so the loop below deletes up to the last entry and spares that one: times 10,
  // 30, 20 become 10, 20, 30 and the entry with 30 stays. The stable sort makes ties predictable:
  // of equal times, the one listed last survives.
  std::stable_sort(matches.begin(), matches.end(),
                   [](const TStoreEntry& a, const TStoreEntry& b) { return a.Time < b.Time; });
  for (size_t i = 0; i + 1 < matches.size(); ++i) store->DeleteFile(matches[i].Name);
}

void TPackage::ExportStoreFiles(const fs::path& storeFile, const std::string& mask,
                                fs::path destination) {
  foundation::TUtil::CollapseDoubleBackslashes(destination);
  // The block includes the opening of the store, so a container that cannot be opened is reported
  // in the same way, with the store, mask and destination in the text.
  try {
    TSingleFileSystem store(storeFile, kModeRead);
    store.OnProgress = [this](bool& cancel, double percent) { StoreProgress(cancel, percent); };
    // The mask names one folder's files: sub-folders such as OLD_DATA hold history only.
    store.ExportFiles(mask, destination, faAnyFile, false, omReplace);
  } catch (const std::exception& e) {
    throw EPackageError("sfs.ExportFiles:" + storeFile.string() + "/" + mask + "/" +
                        destination.string() + e.what());
  }
}

// Creates an empty file on disk for each file of the store folder. The zero length is the mark by
// which LoadThumbnail and GetImageSize know to fetch the picture from the store, so nothing may be
// written into these files.
void TPackage::CreatePlaceholderFiles(const fs::path& storeFile, const std::string& folder,
                                      fs::path destination) {
  foundation::TUtil::CollapseDoubleBackslashes(destination);
  CreateDir(destination, false);
  const auto store = OpenAt(storeFile, kModeRead, folder);
  for (const std::string& name : StoreFileNames(*store, "*.*")) {
    // The name comes from the container. Joined with the plain path operator, an absolute name
    // would replace the destination altogether.
    const fs::path target = platform::ContainedPath(destination, name);
    std::error_code ignored;
    // Removing first matters when the target is a link: opening it for writing would empty the
    // file it points to, while remove takes away the link itself.
    fs::remove(target, ignored);
    // The unnamed stream creates the file and closes it at the end of the statement, leaving zero
    // bytes.
    std::ofstream(target, std::ios::binary);
  }
}

bool TPackage::RepairStore(const fs::path& storeFile, std::vector<std::string>& log,
                           const std::function<void(bool& cancel, double percent)>& progress) {
  std::string text;
  // Set inside the block below, whose end closes the container before the report is processed and
  // the caller gets the file back.
  bool repaired;
  {
    TSingleFileSystem store(storeFile, kModeReadWrite);
    store.OnProgress = progress;
    repaired = store.RepairFile(text, true);
  }
  std::istringstream lines(text);
  // Splits at LF and drops a trailing CR, so "a\r\nb" gives "a" and "b". Blank lines are kept, and
  // the lines are appended to what the log already holds.
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    log.push_back(platform::DecodeStoredText(line));
  }
  return repaired;
}

std::unique_ptr<platform::TBitmap32> TPackage::LoadThumbnail(const fs::path& fileName,
                                                             const fs::path& storeFile, int& width,
                                                             int& height) {
  std::error_code error;
  // A size of exactly zero marks a placeholder. The error test comes after the call that sets it,
  // so a file that is missing or unreadable is not taken for one and goes to the ordinary loading
  // below.
  const bool placeholder = fs::file_size(fileName, error) == 0 && !error;
  if (placeholder && fs::exists(storeFile)) {
    TProjectPhotoStore store(storeFile);
    return foundation::LoadStoreThumbnail32(store, TProjectPhotoStore::HighResPath(fileName), width,
                                            height);
  }
  return foundation::LoadFileThumbnail32(fileName, width, height);
}

// Gives the picture's size, from the store when the file on disk is an empty placeholder and
// otherwise from the file itself. An empty name gives 0 by 0.
void TPackage::GetImageSize(const fs::path& fileName, const fs::path& storeFile, int& width,
                            int& height) {
  width = 0;
  height = 0;
  if (fileName.empty()) return;
  // Files with this extension, in any case, are not opened at all: they get a fixed 100 by 100,
  // which says nothing about their real size.
  if (platform::SameNameNoCase(fileName.extension().string(), ".png")) {
    width = height = 100;
    return;
  }
  std::error_code error;
  const bool placeholder = fs::file_size(fileName, error) == 0 && !error;
  if (placeholder && fs::exists(storeFile)) {
    // Just the file name is looked up, always in the IMA_HIGHRES folder, whatever folder the
    // placeholder lies in on disk.
    const auto store = OpenAt(storeFile, kModeRead, kHighRes);
    TSFSFileStream file(store.get(), fileName.filename().string(), kModeRead);
    foundation::GetImageStreamSize(file, width, height);
    return;
  }
  foundation::GetImageFileSize(fileName, width, height);
}

}  // namespace packages
