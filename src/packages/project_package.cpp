/*
 * Opens saved projects of several forms and keeps their facts in the object's fields.
 * UnpackProject chooses by extension between UnpackArchive, UnpackOldZip and UnpackStore, which
 * write files to the destination. The product and collection come from album.def in an archive,
 * from file names in an old zip and from config.txt in a store. RestoreOldData and FillEmptyImages
 * instead change a store in place: they list names first, then move or replace file by file,
 * raising EPackageError when a checked step fails.
 */
#include "packages/project_package.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include "foundation/images/image_files.h"
#include "foundation/settings/settings.h"
#include "foundation/util/util.h"
#include "packages/album_info.h"
#include "packages/container/dir_item.h"
#include "packages/container/single_file_system.h"
#include "packages/key_line_value.h"
#include "packages/resource_package.h"
#include "packages/store_search.h"
#include "packages/tail_directory_archive.h"
#include "packages/template_package.h"
#include "packages/zip_archive.h"
#include "platform/bitmap32.h"
#include "platform/contained_path.h"
#include "platform/cp1252.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kStoreRead = 0;
constexpr uint32_t kStoreReadWrite = 2;
constexpr const char* kOldData = "OLD_DATA";

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

fs::path CollapsedPath(fs::path path) {
  foundation::TUtil::CollapseDoubleBackslashes(path);
  return path;
}

std::string ConfigText(const fs::path& storeFile) {
  platform::TMemoryStream stream;
  TPackage::ReadStoreFile(storeFile, "config.txt", "", stream);
  return TNVT::StreamToText(&stream);
}

// The first file of the folder with that extension; the failure text names the search.
fs::path FirstFile(const fs::path& folder, const std::string& extension,
                   const std::string& failure) {
  // FilesWithExt sorts its result, so with several matches the same file is picked on each run.
  const std::vector<fs::path> files = TNVB::FilesWithExt(folder, extension);
  if (files.empty()) throw EPackageError(failure + Quoted(folder / ("*" + extension)));
  return files.front();
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  // Binary mode keeps the carriage return of a CRLF line, so it is cut here; an empty or
  // unreadable file gives an empty line.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return platform::DecodeStoredText(line);
}

// An empty folder means the root: ("", "a.def") gives "\a.def" and ("OLD_DATA", "a.def") gives
// "\OLD_DATA\a.def".
std::string StorePath(const std::string& folder, const std::string& name) {
  return folder.empty() ? "\\" + name : "\\" + folder + "\\" + name;
}

// Every file of the OLD_ folder back into its folder, replacing the namesake there.
void MoveBack(TSingleFileSystem& store, const std::string& oldFolder, const std::string& folder) {
  // The names are collected before the first move, so the moves do not disturb a running search.
  const std::vector<std::string> names = StoreFileNames(store, "\\" + oldFolder + "\\*.*");
  if (!names.empty() && !folder.empty() && !store.DirectoryExists("\\" + folder))
    store.MkDir("\\" + folder);
  for (const std::string& name : names) {
    const std::string target = StorePath(folder, name);
    if (store.FileExists(target) && !store.DeleteFile(target))
      throw EPackageError("sfs.DeleteFile failed: " + target);
    if (!store.MoveFile(StorePath(oldFolder, name), target, ""))
      throw EPackageError("sfs.MoveFile failed: " + StorePath(oldFolder, name));
  }
}

// UnpackThumbs and UnpackStoreThumbs share this folder and it is emptied on each call, so a path
// returned earlier no longer holds its files.
fs::path ThumbsWorkFolder() {
  const fs::path folder = TPackage::GetTempDir() / "thumbs";
  TPackage::DeleteDir(folder);
  TPackage::CreateDir(folder, false);
  return folder;
}

}  // namespace

std::string TNVC::GetProjectExt() { return foundation::ProjectPackageExtension(); }

bool TNVC::IsExt(const std::string& extension) {
  return platform::FoldNameCase(extension) == GetExt();
}

bool TNVC::IsProjectExt(const std::string& extension) {
  return platform::FoldNameCase(extension) == platform::FoldNameCase(GetProjectExt());
}

fs::path TNVC::GetWorkDir() { return TNVB::GetProjectWorkDir(); }

int32_t TNVC::ReadTemplateVersion(const fs::path& storeFile) {
  const std::optional<std::string> value =
      KeyLineValue(ConfigText(storeFile), "template_version=", false);
  return value ? platform::ParseIntDef(*value, 0) : 0;
}

// An old zip names its template by an entry, other files by "nvt=" in config.txt, to which the
// extension is added. Only the zip's entry list is read, so no password is set.
std::string TNVC::GetTemplateFileName(const fs::path& packageFile) {
  if (!fs::exists(packageFile)) return "?";
  if (packageFile.extension().string() != GetExt()) {
    const std::optional<std::string> value = KeyLineValue(ConfigText(packageFile), "nvt=", true);
    return value ? *value + TNVT::GetExt() : "?";
  }
  TZipArchive zip(packageFile, TZipArchive::omRead);
  for (const TZipEntry& entry : zip.Entries()) {
    const fs::path name = entry.Name;
    if (!entry.IsFolder && name.extension().string() == TNVT::GetExt())
      return name.filename().string();
  }
  return "?";
}

void TNVC::ExtractZipInPlace(const fs::path& zipFile) {
  TPackage().Extract(zipFile, zipFile.parent_path(), "*", true);
}

bool TNVC::HasOldData(const fs::path& storeFile) {
  try {
    TSingleFileSystem store(storeFile, kStoreReadWrite);
    if (!store.ChDir(std::string("\\") + kOldData)) return false;
    TSFSSearchRec rec;
    const bool any = store.FindFirst("*.*", faAnyFile, rec) == 0;
    store.FindClose(rec);
    return any;
  } catch (const std::exception&) {
    // Any failure above, not just a store that cannot be opened, counts as having no old data.
    return false;
  }
}

void TNVC::RestoreOldData(const fs::path& storeFile) {
  TSingleFileSystem store(storeFile, kStoreReadWrite);
  MoveBack(store, "OLD_IMA_HIGHRES", "IMA_HIGHRES");
  MoveBack(store, "OLD_THUMBS", "THUMBS");
  // Without a previous definition in OLD_DATA the current one is all the project has.
  const std::vector<std::string> definitions = StoreFileNames(store, "\\*.def");
  // The old definition may have another name, and MoveBack would then not replace the current one.
  // With "b.def" in the root and "a.def" in OLD_DATA, the root would end up with both unless
  // "b.def" is deleted first.
  if (!definitions.empty() &&
      !StoreFileNames(store, std::string("\\") + kOldData + "\\*.def").empty() &&
      !store.DeleteFile(StorePath("", definitions.front())))
    throw EPackageError("sfs.DeleteFile failed: " + definitions.front());
  MoveBack(store, kOldData, "");
}

void TNVC::FillEmptyImages(const fs::path& storeFile, const fs::path& otherStoreFile,
                           const fs::path& tempFolder) {
  TSingleFileSystem store(storeFile, kStoreReadWrite);
  TSingleFileSystem other(otherStoreFile, kStoreRead);
  // Both stores now stand in IMA_HIGHRES, so the bare names below refer to that folder; if either
  // store lacks it, there is nothing to fill.
  if (!store.ChDir("\\IMA_HIGHRES") || !other.ChDir("\\IMA_HIGHRES")) return;
  std::vector<std::string> empty;
  for (const TStoreEntry& entry : FindStoreEntries(store, "*.*"))
    if (!entry.IsFolder && entry.Size == 0) empty.push_back(entry.Name);
  for (const std::string& name : empty) {
    if (!other.FileExists(name)) continue;
    const fs::path diskFile = platform::ContainedPath(tempFolder, name);
    if (!store.DeleteFile(name)) throw EPackageError("sfs.DeleteFile failed: " + name);
    // The picture travels through a file in the temporary folder; failing to remove that file
    // afterwards does not stop the loop.
    other.ExportFiles(name, tempFolder, faAnyFile, false, omKeep);
    store.AddFiles(diskFile, "\\IMA_HIGHRES", faAnyFile, true, omKeep, false);
    std::error_code ignored;
    fs::remove(diskFile, ignored);
  }
}

// Errors reach the caller in two ways: UnpackArchive turns a failed extraction into result -1,
// while exceptions from the old zip and store branches pass through.
void TNVC::UnpackProject(fs::path packageFile, fs::path destination, int32_t& resultCode,
                         bool picturesStayInStore) {
  packageFile = CollapsedPath(packageFile);
  destination = CollapsedPath(destination);
  const std::string extension = packageFile.extension().string();
  if (extension == ".nvb2") {
    UnpackArchive(packageFile, destination, resultCode, false);
  } else if (extension == TNVB::GetCompiledExt()) {
    UnpackArchive(packageFile, destination, resultCode, true);
  } else if (extension == GetExt()) {
    UnpackOldZip(packageFile, destination, resultCode);
  } else {
    UnpackStore(packageFile, destination, picturesStayInStore);
  }
}

void TNVC::UnpackArchive(const fs::path& packageFile, const fs::path& destination,
                         int32_t& resultCode, bool compiled) {
  // Set before the extraction, so both fields name the package even when the result is -1.
  ResourcePackage = packageFile;
  PackageFile = packageFile;
  resultCode = 0;
  try {
    compiled ? ExtractCompiledArchive(packageFile, destination)
             : ExtractV2Archive(packageFile, destination);
  } catch (const std::exception&) {
    resultCode = -1;
    return;
  }
  // The compiled form carries a second zip, which is unpacked beside itself before album.def is
  // read. This part lies outside the try, so its errors are raised with the result still 0.
  if (compiled) ExtractZipInPlace(destination / "album.zef");
  TAlbumInfo info;
  ReadAlbumInfo(destination / "album.def", info);
  ProductId = info.Prod;
  Collection = info.Collection;
  ExtendedCover = info.ExtendedCover;
}

void TNVC::UnpackOldZip(const fs::path& packageFile, const fs::path& destination,
                        int32_t& resultCode) {
  TPackage::Unpack(packageFile, destination, resultCode);
  PackageFile = packageFile;
  TemplatePackage = FirstFile(destination, TNVT::GetExt(), "unpack1:no existe el fichero ");
  // The old zip carries its ids as file names: "1234.ref" gives ProductId "1234" and "7.col" gives
  // Collection "7". Both files are required, whereas current_dir.dir is optional and Dir keeps its
  // earlier value without it.
  ProductId = FirstFile(destination, ".ref", "unpack2:no existe el fichero ").stem().string();
  Collection = FirstFile(destination, ".col", "unpack:no existe el fichero ").stem().string();
  if (const auto dirFile = platform::FindFileNoCase(destination, "current_dir.dir"))
    Dir = FirstLine(*dirFile);
  ResourcePackage = FirstFile(destination, TNVB::GetExt(), "unpack3:no existe el fichero ");
}

void TNVC::UnpackStore(const fs::path& packageFile, const fs::path& destination,
                       bool picturesStayInStore) {
  ResourcePackage = packageFile;
  PackageFile = packageFile;
  const fs::path pictures = destination / "IMA_SRC";
  // With placeholders, the picture data has to be read from the store later, as TProjectPhotoStore
  // does.
  if (picturesStayInStore)
    CreatePlaceholderFiles(packageFile, "IMA_HIGHRES", pictures);
  else
    ExportStoreFiles(packageFile, "IMA_HIGHRES\\*.*", pictures);
  for (const char* mask : {"*.def", "*.ini", "*.dat"})
    ExportStoreFiles(packageFile, mask, destination);
  ReadConfig(packageFile);
}

void TNVC::ScanZipEntries(const fs::path& zipFile) {
  TZipArchive zip(zipFile, TZipArchive::omRead);
  const std::vector<TZipEntry> entries = zip.Entries();
  // Walks backwards so that the earliest entry of a kind is written last and wins: "a.ref" before
  // "b.ref" gives ProductId "a". Nothing is extracted; the two package fields receive names inside
  // the zip, not disk paths.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    const fs::path name = entry->Name;
    const std::string extension = name.extension().string();
    if (extension == TNVT::GetExt())
      TemplatePackage = entry->Name;
    else if (extension == ".ref")
      ProductId = name.stem().string();
    else if (extension == TNVB::GetExt())
      ResourcePackage = entry->Name;
    else if (extension == ".col")
      Collection = name.stem().string();
  }
}

void TNVC::ReadConfig(const fs::path& storeFile) {
  // Only ExtendedCover is reset, so that -1 can mean no value. The other fields keep what they
  // held when their key is missing.
  ExtendedCover = -1;
  const std::string text = ConfigText(storeFile);
  if (const auto value = KeyLineValue(text, "prod=", true)) ProductId = *value;
  if (const auto value = KeyLineValue(text, "col=", true)) Collection = *value;
  if (const auto value = KeyLineValue(text, "extended_cover=", true))
    ExtendedCover = platform::ParseInt(*value);
  if (const auto value = KeyLineValue(text, "nvt=", true))
    TemplatePackage = *value + TNVT::GetExt();
  if (const auto value = KeyLineValue(text, "dir=", true)) Dir = *value;
}

void TNVC::UnpackThumbs(const fs::path& packageFile, fs::path& thumbsFolder) {
  const fs::path folder = ThumbsWorkFolder();
  ExtractFolders(packageFile, folder, {"thumbs"});
  // The zip folder keeps its name on extraction, so the files lie one level down;
  // UnpackStoreThumbs exports them straight into the work folder.
  thumbsFolder = folder / "thumbs";
}

void TNVC::UnpackStoreThumbs(const fs::path& storeFile, fs::path& thumbsFolder) {
  const fs::path folder = ThumbsWorkFolder();
  ExportStoreFiles(storeFile, "THUMBS\\*.*", folder);
  thumbsFolder = folder;
}

std::unique_ptr<platform::TBitmap32> TNVC::LoadMainThumb(const fs::path& storeFile, int boxWidth,
                                                         int boxHeight) {
  platform::TMemoryStream stream;
  try {
    ReadStoreFile(storeFile, "main_thumb.jpg", "", stream);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (stream.Size() == 0) return nullptr;
  stream.SetPosition(0);
  auto bitmap = std::make_unique<platform::TBitmap32>();
  // A decoding error still returns the bitmap, so a non-null result does not prove that a picture
  // was decoded.
  try {
    foundation::LoadStreamToBitmapCovering(&stream, *bitmap, boxWidth, boxHeight);
  } catch (const std::exception&) {
    // The bitmap stays as the decoder left it.
  }
  return bitmap;
}

}  // namespace packages
