// TPersistManager: the information and thumbnails of project and resource packages.
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "persist/persist_manager.h"
#include "platform/bitmap32.h"

namespace persist {
namespace fs = std::filesystem;
namespace {

// Only the last path component is tested, so "album" gains the extension, while "album.v2" already
// counts as having one and stays as it is. The += joins characters without adding a dot, so the
// extension has to bring its own.
fs::path WithDefaultExtension(fs::path file, const std::string& extension) {
  if (!file.has_extension()) file += extension;
  return file;
}

// A missing package is the caller's error: the windows list only packages that exist.
fs::path ExistingPackage(fs::path file, const std::string& extension) {
  file = WithDefaultExtension(std::move(file), extension);
  // The test runs on the completed path, and the message names that path rather than what the
  // caller typed. A directory also passes exists(), so this proves presence, not that the file can
  // be read as a package.
  if (!fs::exists(file)) throw EPersistError("no existe \"" + file.string() + "\"");
  return file;
}

// What the package read of itself, with the folder its thumbnails went to.
TProjectThumbs ThumbsOf(const packages::TNVC& package, fs::path thumbsFolder) {
  TProjectThumbs result;
  result.ThumbsFolder = std::move(thumbsFolder);
  // These fields hold the package's own values only after the caller has scanned it or read its
  // configuration, so ThumbsOf comes last in both project methods.
  result.Product = package.ProductId;
  result.Collection = package.Collection;
  result.ExtendedCover = package.ExtendedCover;
  return result;
}

}  // namespace

TProjectThumbs TPersistManager::ExtractLegacyProjectThumbs(fs::path file) {
  file = ExistingPackage(std::move(file), packages::TNVC::GetExt());
  packages::TNVC package;
  package.OnProgress = OnProgress;
  package.ScanZipEntries(file);
  // Starts empty; the result carries whatever folder the unpack call leaves here.
  fs::path thumbsFolder;
  package.UnpackThumbs(file, thumbsFolder);
  return ThumbsOf(package, std::move(thumbsFolder));
}

TProjectThumbs TPersistManager::ExtractProjectThumbs(fs::path file) {
  file = ExistingPackage(std::move(file), packages::TNVC::GetProjectExt());
  packages::TNVC package;
  package.OnProgress = OnProgress;
  package.ReadConfig(file);
  fs::path thumbsFolder;
  package.UnpackStoreThumbs(file, thumbsFolder);
  return ThumbsOf(package, std::move(thumbsFolder));
}

std::unique_ptr<platform::TBitmap32> TPersistManager::GetProjectMainThumb(fs::path file,
                                                                          int boxWidth,
                                                                          int boxHeight) {
  // LoadMainThumb is called on the class, with no package object, so OnProgress plays no part
  // here. The returned pointer gives the caller ownership of the bitmap.
  return packages::TNVC::LoadMainThumb(
      ExistingPackage(std::move(file), packages::TNVC::GetProjectExt()), boxWidth, boxHeight);
}

TResourcePackageThumbs TPersistManager::ExtractResourcePackageThumbs(fs::path file) {
  // The "2" is glued onto the package extension, and only when the given name has none: ".x" would
  // become ".x2".
  file = ExistingPackage(std::move(file), packages::TNVB::GetExt() + "2");
  TResourcePackageThumbs result;
  // The information is read straight from the file, before the package object exists. An exception
  // here or in the unpacking discards the whole result, so the caller gets both parts or neither.
  packages::ReadAlbumInfo(file, result.Info);
  packages::TNVB package;
  package.OnProgress = OnProgress;
  package.UnpackThumbs(file, result.ThumbsFolder);
  return result;
}

TCompiledPackageThumbs TPersistManager::ExtractCompiledResourcePackageThumbs(fs::path file) {
  file = ExistingPackage(std::move(file), packages::TNVB::GetCompiledExt());
  TCompiledPackageThumbs result;
  // Compiled packages need their own information reader and extension, but their thumbnails go
  // through the same TNVB class as above.
  packages::ReadCompiledArchiveInfo(file, result.Info);
  packages::TNVB package;
  package.OnProgress = OnProgress;
  package.UnpackThumbs(file, result.ThumbsFolder);
  return result;
}

}  // namespace persist
