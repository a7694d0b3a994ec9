/*
 * Extracts resource packages into work folders, pulls out their thumbnails and renames entries
 * inside the zip. OpenResources fills a folder below the project work folder and records it in
 * WorkFolder, while UnpackThumbs and ExtractThumbsOfFolder fetch only thumbnails. RenameLowEntries
 * moves "low/" entries to "ima_src/" in the package itself, so opening a package or collecting
 * thumbnails can rewrite it. Folders are emptied before these methods fill them, so what an
 * earlier call left there is lost.
 */
#include "packages/resource_package.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "foundation/settings/settings.h"
#include "packages/tail_directory_archive.h"
#include "packages/zip_archive.h"
#include "platform/contained_path.h"
#include "platform/name_case.h"
#include "platform/safe_file.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLowPrefix = "low/";
constexpr std::string_view kImaSrcPrefix = "ima_src/";
constexpr std::string_view kThumbsPrefix = "thumbs/";
// Limit passed to ReadBytes for one thumbnail: 64 << 20 is 67,108,864 bytes.
constexpr uint64_t kMaxThumbBytes = 64u << 20;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

bool HasPrefixNoCase(const std::string& name, std::string_view prefix) {
  return name.size() >= prefix.size() &&
         platform::SameNameNoCase(std::string_view(name).substr(0, prefix.size()), prefix);
}

// An entry directly below the folder prefix ("thumbs/a.jpg", not "thumbs/sub/a.jpg").
bool IsDirectChild(const TZipEntry& entry, std::string_view prefix) {
  return !entry.IsFolder && HasPrefixNoCase(entry.Name, prefix) &&
         entry.Name.find('/', prefix.size()) == std::string::npos &&
         entry.Name.size() > prefix.size();
}

// (index, new name) of every "low/" entry whose "ima_src/" name is free.
std::vector<std::pair<int64_t, std::string>> LowRenames(const std::vector<TZipEntry>& entries) {
  // Holds all names in folded case and gains each new one, so no rename takes a name already in
  // use. "low/a.jpg" becomes "ima_src/a.jpg", but stays as it is when "IMA_SRC/A.JPG" already
  // exists.
  std::set<std::string> taken;
  for (const TZipEntry& entry : entries) taken.insert(platform::FoldNameCase(entry.Name));
  std::vector<std::pair<int64_t, std::string>> renames;
  for (const TZipEntry& entry : entries) {
    if (!HasPrefixNoCase(entry.Name, kLowPrefix)) continue;
    const std::string newName = std::string(kImaSrcPrefix) + entry.Name.substr(kLowPrefix.size());
    if (!taken.insert(platform::FoldNameCase(newName)).second) continue;
    renames.emplace_back(entry.Index, newName);
  }
  return renames;
}

std::string ExtensionOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.rfind('/');
  // A dot before the last slash belongs to a folder: "x.d/a" gives no extension, "thumbs/a.jpg"
  // gives ".jpg".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot);
}

fs::path EmptyFolder(const fs::path& folder) {
  TPackage::DeleteDir(folder);
  TPackage::CreateDir(folder, false);
  return folder;
}

}  // namespace

std::string TNVB::GetCompiledExt() { return foundation::CompiledPackageExtension(); }

bool TNVB::IsExt(const std::string& extension) {
  return platform::FoldNameCase(extension) == GetExt();
}

bool TNVB::IsExt2(const std::string& extension) {
  return platform::FoldNameCase(extension) == ".nvb2";
}

bool TNVB::IsCompiledExt(const std::string& extension) {
  return platform::FoldNameCase(extension) == platform::FoldNameCase(GetCompiledExt());
}

fs::path TNVB::GetWorkDir() { return GetTempDir() / "nvb"; }

fs::path TNVB::GetProjectWorkDir() { return GetTempDir() / "nvc"; }

// Turns a folder or file path into a package name beside it: "/p/album/" and "/p/album.txt" both
// give "/p/album" plus GetExt(). Only a final "/" marks a folder.
fs::path TNVB::MakeFileName(const fs::path& path) {
  std::string text = path.string();
  if (!text.empty() && text.back() == '/') {
    text.pop_back();
  } else {
    text.resize(text.size() - path.extension().string().size());
  }
  return text + GetExt();
}

void TNVB::CreateFolders(const fs::path& folder, bool cleanFirst) {
  CreateDir(folder, cleanFirst);
  CreateDir(folder / GetImaSrcName(), false);
  CreateDir(folder / GetThumbsName(), false);
}

// Sorted because a directory lists its files in no fixed order and callers take front() as their
// choice. Subfolders are not searched, and a missing folder raises an exception.
std::vector<fs::path> TNVB::FilesWithExt(const fs::path& folder, const std::string& extension) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() &&
        platform::SameNameNoCase(entry.path().extension().string(), extension))
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void TNVB::SetWorkFolder(const fs::path& folder, bool cleanFirst) {
  CreateFolders(folder, cleanFirst);
  WorkFolder = folder;
}

void TNVB::OpenResourcesImaSrc(const fs::path& packageFile, bool withDefinition, bool folderOnly,
                               bool direct, fs::path& folder) {
  OpenResources(packageFile, GetImaSrcName(), withDefinition, folderOnly, direct, folder);
}

void TNVB::OpenResources(const fs::path& packageFile, const std::string& subfolder,
                         bool withDefinition, bool folderOnly, bool direct, fs::path& folder) {
  if (!fs::exists(packageFile))
    throw EPackageError("Openresources:No existe el fichero " + Quoted(packageFile));
  if (!fs::is_directory(GetWorkDir())) CreateDir(GetWorkDir(), false);
  const fs::path finalFolder = GetProjectWorkDir() / packageFile.stem();
  // Only works out the path; nothing is extracted and the folder need not exist.
  if (folderOnly) {
    folder = finalFolder;
    WorkFolder = folder;
    return;
  }
  // Has to precede the extraction, so that renamed "low/" pictures come out in ima_src.
  RenameLowEntries(packageFile);
  fs::path work = GetProjectWorkDir();
  // Appends to the name without a separator, so "nvc" becomes "nvc2". The package is extracted
  // there first, and the final folder stays untouched until that has succeeded.
  if (!direct) work += "2";
  work /= packageFile.stem();
  EmptyFolder(work);
  ExtractFolders(packageFile, work, {GetThumbsName(), subfolder});
  if (withDefinition) ExtractFiles(packageFile, work, {"*" + GetDefExt()}, {true});
  ExtractFiles(packageFile, work, {"Session.ini", "FONTS.DAT"}, {false, false});
  WorkFolder = work;
  // Both folders exist afterwards even if the package had no entries for them.
  CreateDir(work / GetImaSrcName(), false);
  CreateDir(work / "low", false);
  folder = work;
  if (direct) return;
  // The rename needs a free target and an existing parent, hence the delete and the create before
  // it. WorkFolder points to the final folder only once the rename has succeeded.
  DeleteDir(finalFolder);
  CreateDir(finalFolder.parent_path(), false);
  fs::rename(work, finalFolder);
  folder = finalFolder;
  WorkFolder = finalFolder;
}

void TNVB::UnpackThumbs(const fs::path& packageFile, fs::path& thumbsFolder) {
  // The folder is emptied whatever the extension; for an unknown one nothing is extracted and the
  // returned path does not exist.
  const fs::path folder = EmptyFolder(GetWorkDir());
  const std::string extension = packageFile.extension().string();
  const bool v2 = IsExt2(extension);
  if (IsExt(extension)) {
    ExtractFolders(packageFile, folder, {GetThumbsName()});
  } else if (v2 || IsCompiledExt(extension)) {
    // These two forms hold their thumbnails in an inner zip, which is extracted, unpacked and then
    // deleted.
    const std::string thumbsZip = "thumbs.zip";
    v2 ? ExtractV2ArchiveFile(packageFile, thumbsZip, folder)
       : ExtractCompiledArchiveFile(packageFile, thumbsZip, folder);
    Extract(folder / thumbsZip, folder / GetThumbsName(), "*.jpg", true);
    fs::remove(folder / thumbsZip);
  }
  thumbsFolder = folder / GetThumbsName();
}

void TNVB::OpenThumb(const fs::path& packageFile, const fs::path& destination,
                     fs::path& thumbFile) {
  // An empty path tells the caller that the package has no thumbnail.
  thumbFile.clear();
  try {
    if (std::optional<fs::path> written = ExtractThumb(packageFile, destination))
      thumbFile = *written;
  } catch (const std::exception& error) {
    throw EPackageError(std::string("TNVB.OpenThumb:") + error.what());
  }
}

std::optional<fs::path> TNVB::ExtractThumb(const fs::path& packageFile,
                                           const fs::path& destination) {
  TZipArchive archive(packageFile, TZipArchive::omRead);
  archive.SetPassword(foundation::PackagePassword());
  const std::vector<TZipEntry> entries = archive.Entries();
  const auto thumb = std::find_if(entries.begin(), entries.end(), [](const TZipEntry& entry) {
    return IsDirectChild(entry, kThumbsPrefix);
  });
  if (thumb == entries.end()) return std::nullopt;
  // Read before the existing file is deleted, so a failed read leaves the earlier thumbnail in
  // place.
  const std::string bytes = archive.ReadBytes(*thumb, kMaxThumbBytes);
  // Named after the package, not the entry: package stem "album" with "thumbs/p1.jpg" gives
  // "album.jpg".
  const fs::path file =
      platform::ContainedPath(destination, packageFile.stem().string() + ExtensionOf(thumb->Name));
  DeleteExistingFile(file);
  std::error_code ignored;
  fs::create_directories(destination, ignored);
  if (!fs::is_directory(destination))
    throw EPackageError("Cannot create dir " + destination.string());
  platform::SafeSaveFile(file, bytes);
  return file;
}

void TNVB::ExtractThumbsOfFolder(const fs::path& folder, const fs::path& thumbsFolder,
                                 bool onlyWhenMissing, uint8_t progressKind) {
  // Tested before EmptyFolder creates the folder, which would otherwise always be found.
  const bool work = !onlyWhenMissing || !fs::exists(thumbsFolder);
  if (!fs::is_directory(folder)) throw EPackageError("No existe el directorio " + Quoted(folder));
  if (work) EmptyFolder(thumbsFolder);
  const std::vector<fs::path> packages = FilesWithExt(folder, GetExt());
  for (size_t i = 0; i < packages.size(); ++i) {
    if (OnProgress) {
      bool abort = false;
      OnProgress(progressKind, abort, static_cast<int64_t>(i),
                 static_cast<int64_t>(packages.size()));
    }
    if (!work) continue;
    // A reader per package keeps this object's counters intact, since RenameLowEntries overwrites
    // ItemsTotal and ItemsDone.
    TNVB reader;
    fs::path thumb;
    reader.OpenThumb(packages[i], thumbsFolder, thumb);
    reader.RenameLowEntries(packages[i]);
  }
}

void TNVB::FindDefFile(const fs::path& folder, fs::path& file) {
  const std::vector<fs::path> definitions = FilesWithExt(folder, GetDefExt());
  if (!definitions.empty()) file = definitions.front();
}

void TNVB::DeleteThumbsFromZip(const fs::path& folder) {
  // The names come from the thumbnails on disk, not from the zip, and PackageFile must already be
  // set.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder / GetThumbsName())) {
    if (entry.is_regular_file())
      names.push_back(GetThumbsName() + "\\" + entry.path().filename().string());
  }
  DeleteZipEntries(PackageFile, names);
}

void TNVB::Pack(const fs::path& source, const fs::path& folder, bool withPassword,
                std::string& packageName) {
  // Appends to the stem, so that a dot inside it survives: "a.b.txt" gives "a.b" plus GetExt().
  fs::path package = source.parent_path() / source.stem();
  package += GetExt();
  packageName = package.lexically_normal().string();
  PackFolder(false, packageName, withPassword, folder);
}

int TNVB::RenameLowEntries(const fs::path& packageFile) {
  std::vector<std::pair<int64_t, std::string>> renames;
  {
    // The reader closes at the end of this block, before the same file is opened for changes. Its
    // entry indexes are used again by the renames below.
    TZipArchive reader(packageFile, TZipArchive::omRead);
    renames = LowRenames(reader.Entries());
  }
  if (renames.empty()) return 0;
  TZipArchive archive(packageFile, TZipArchive::omModify);
  archive.SetPassword(foundation::PackagePassword());
  for (const auto& [index, newName] : renames) archive.Rename(index, newName);
  ItemsTotal = static_cast<int32_t>(renames.size());
  ItemsDone = 0;
  // ItemsTotal and the handler are set before Close, so that RenameProgress can scale any progress
  // reported while closing.
  archive.OnProgress = [this](bool&, double percent) { RenameProgress(percent); };
  archive.Close();
  return ItemsTotal;
}

void TNVB::RenameProgress(double percent) {
  // Turns a percentage into a count: 50 percent of 7 items is 3.5, rounded to 4. ItemsDone is
  // updated even without a handler.
  ItemsDone = static_cast<int32_t>(std::lround(percent * ItemsTotal / 100.0));
  if (!OnProgress) return;
  bool abort = false;
  OnProgress(kProgressTransfer, abort, ItemsDone, ItemsTotal);
}

}  // namespace packages
