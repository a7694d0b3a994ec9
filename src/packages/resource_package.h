#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "packages/package.h"

namespace packages {

// The resource package of an album or page template: ".nvb" (a zip under the package password,
// stored entries: "ima_src/" pictures, "thumbs/", one ".def"), ".nvb2" and the compiled form
// (tail-directory archives holding "thumbs.zip", read only).
class TNVB : public TPackage {
 public:
  int32_t ItemsDone = 0;  // of the renaming in progress
  int32_t ItemsTotal = 0;
  std::filesystem::path WorkFolder;
  std::filesystem::path PackageFile;

  static std::string GetExt() { return ".nvb"; }
  static std::string GetCompiledExt();
  static std::string GetDefExt() { return ".def"; }
  static std::string GetImaSrcName() { return "ima_src"; }
  static std::string GetThumbsName() { return "thumbs"; }
  static bool IsExt(const std::string& extension);
  static bool IsExt2(const std::string& extension);
  static bool IsCompiledExt(const std::string& extension);
  // The temporary folder's "nvb", and the project work folder (its "nvc") the packages are
  // opened into.
  static std::filesystem::path GetWorkDir();
  static std::filesystem::path GetProjectWorkDir();
  // The path without its extension (a folder path: without its trailing separator) + ".nvb".
  static std::filesystem::path MakeFileName(const std::filesystem::path& path);
  static void CreateFolders(const std::filesystem::path& folder, bool cleanFirst);
  // The files of the folder with that extension (any case), ordered by name.
  static std::vector<std::filesystem::path> FilesWithExt(const std::filesystem::path& folder,
                                                         const std::string& extension);

  void SetWorkFolder(const std::filesystem::path& folder, bool cleanFirst);
  std::filesystem::path GetImaSrcDir() const { return WorkFolder / GetImaSrcName(); }
  std::filesystem::path GetThumbsDir() const { return WorkFolder / GetThumbsName(); }

  // Opens the package into the project work folder: the earlier "low/" entries renamed first,
  // then thumbnails, the subfolder, the definition (on request), "Session.ini" and "FONTS.DAT".
  // With folderOnly nothing is read and only the folder is answered.
  void OpenResourcesImaSrc(const std::filesystem::path& packageFile, bool withDefinition,
                           bool folderOnly, bool direct, std::filesystem::path& folder);
  void OpenResources(const std::filesystem::path& packageFile, const std::string& subfolder,
                     bool withDefinition, bool folderOnly, bool direct,
                     std::filesystem::path& folder);
  // The thumbnails of any form into GetWorkDir()/thumbs (answered even when nothing came).
  void UnpackThumbs(const std::filesystem::path& packageFile, std::filesystem::path& thumbsFolder);
  // The package's own thumbnail as destination/<package stem><its extension>; empty when the
  // package has none. Errors are raised as "TNVB.OpenThumb:" + their text.
  void OpenThumb(const std::filesystem::path& packageFile, const std::filesystem::path& destination,
                 std::filesystem::path& thumbFile);
  void ExtractThumbsOfFolder(const std::filesystem::path& folder,
                             const std::filesystem::path& thumbsFolder, bool onlyWhenMissing,
                             uint8_t progressKind);
  // The first ".def" of the folder; thumbFile is left as it was when there is none.
  static void FindDefFile(const std::filesystem::path& folder, std::filesystem::path& file);
  // Deletes from PackageFile the "thumbs\" entries named like the files of folder/thumbs.
  void DeleteThumbsFromZip(const std::filesystem::path& folder);
  // Adds the folder's files to <source's folder>/<source's stem>.nvb, replacing same names.
  void Pack(const std::filesystem::path& source, const std::filesystem::path& folder,
            bool withPassword, std::string& packageName) override;

  // Gives every "low/" entry of the ".nvb" the name "ima_src/" + the rest of its name, in one
  // rewrite of the archive; an entry whose new name is taken (any case) keeps its old one. A
  // package with nothing to rename is not rewritten. Answers the number of renamed entries.
  int RenameLowEntries(const std::filesystem::path& packageFile);

 private:
  void RenameProgress(double percent);
  std::optional<std::filesystem::path> ExtractThumb(const std::filesystem::path& packageFile,
                                                    const std::filesystem::path& destination);
};

}  // namespace packages
