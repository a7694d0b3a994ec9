/*
 * Builds an image package from a picture or from a prepared folder, and finds the reduced copy in
 * an unpacked one. Pack zips a prepared folder directly; a picture goes through PackPicture, which
 * lays out the same two folders in the shared work folder before zipping. UnpackLow goes the other
 * way and leaves its result in LowFile.
 */
#include "packages/image_package.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "foundation/util/util.h"

namespace packages {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

// Removes the work folder however the packing ends.
class TWorkFolderGuard {
 public:
  explicit TWorkFolderGuard(fs::path folder) : FFolder(std::move(folder)) {}
  // An exception leaving a destructor, above all while another one is under way, would end the
  // process.
  ~TWorkFolderGuard() {
    try {
      TPackage::DeleteDir(FFolder);
    } catch (const std::exception&) {
      // A folder that stays is cleaned by the next packing, which deletes it first.
    }
  }
  TWorkFolderGuard(const TWorkFolderGuard&) = delete;
  TWorkFolderGuard& operator=(const TWorkFolderGuard&) = delete;

 private:
  fs::path FFolder;
};

void CreateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  // The folder itself decides, not the error code, so one that already exists passes.
  if (!fs::is_directory(folder)) throw EPackageError("error al crear el dir. " + Quoted(folder));
}

}  // namespace

fs::path TNVR::GetWorkDir() { return GetTempDir() / "nvr"; }

void TNVR::CreateFolders(const fs::path& folder) {
  SourceFolder = folder;
  CreateFolder(SourceFolder);
  ImaSrcFolder = SourceFolder / "ima_src";
  CreateFolder(ImaSrcFolder);
}

bool TNVR::HasImaSrcAndLow(const fs::path& folder) {
  return fs::is_directory(folder / "ima_src") && fs::is_directory(folder / GetLowDirName());
}

void TNVR::UnpackLow(const fs::path& packageFile, const fs::path& destination, bool extract) {
  CreateDir(destination, false);
  if (extract) ExtractFolders(packageFile, destination, {GetLowDirName()});
  const fs::path low = destination / GetLowDirName();
  std::vector<fs::path> files;
  std::error_code error;
  // A folder that is missing or cannot be read counts as empty and is reported below. That check
  // also catches a package without "low", since Extract accepts a mask that matches nothing.
  for (fs::directory_iterator it(low, error), end; !error && it != end; it.increment(error))
    if (it->is_regular_file()) files.push_back(it->path());
  if (files.empty()) throw EPackageError("unpacklow:no existe el fichero " + Quoted(low));
  // Directory order is unspecified; taking the smallest path makes the choice repeatable.
  LowFile = *std::min_element(files.begin(), files.end());
}

void TNVR::Pack(const fs::path& source, const fs::path& folder, bool withPassword,
                std::string& packageName) {
  if (!fs::is_directory(folder)) throw EPackageError("no existe el directorio " + Quoted(folder));
  // The stem drops the last extension of folders too: "photo.v2.jpg" gives "photo.v2.nvr", a
  // folder "set.1" gives "set.nvr".
  const fs::path package = folder / (source.stem().string() + GetExt());
  packageName = package.string();
  if (!fs::is_directory(source)) {
    PackPicture(source, package, withPassword);
    return;
  }
  if (!HasImaSrcAndLow(source))
    throw EPackageError("El directorio " + Quoted(source) + " no tiene alta y baja");
  SourceFolder = source;
  DeleteExistingFile(package);
  PackFolder(true, package, withPassword, SourceFolder);
}

// The picture is copied into the work folder's "ima_src" and its reduced copy written into the
// work folder's "low", where UnpackLow looks for it.
void TNVR::PackPicture(const fs::path& picture, const fs::path& package, bool withPassword) {
  const fs::path work = GetWorkDir();
  DeleteDir(work);
  // Set up before the first folder is made, so a failure in any later step still cleans up.
  TWorkFolderGuard guard(work);
  CreateFolders(work);
  const fs::path copy = ImaSrcFolder / picture.filename();
  std::error_code error;
  fs::copy_file(picture, copy, fs::copy_options::overwrite_existing, error);
  if (error)
    throw EPackageError("Imposible copiar el fichero " + Quoted(picture) + " a " + Quoted(copy));
  ImaSrcFolder = copy;
  const fs::path low = work / GetLowDirName();
  CreateFolder(low);
  float width = 0;
  float height = 0;
  foundation::TUtil::ExportImageFile(copy, low / picture.filename(), false, width, height);
  // Removes only a folder that bears the package's name; a file of that name is deleted by
  // PackFolder.
  DeleteDir(package);
  PackFolder(true, package, withPassword, SourceFolder);
}

}  // namespace packages
