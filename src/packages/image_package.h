#pragma once

#include <filesystem>
#include <string>

#include "packages/package.h"

namespace packages {

// The image package ".nvr": one picture at full resolution ("ima_src/") with its reduced copy
// ("low/"), a zip under the package password. Template backgrounds are kept this way.
class TNVR : public TPackage {
 public:
  std::filesystem::path SourceFolder;  // the folder Pack zips
  std::filesystem::path LowFile;       // the reduced copy UnpackLow found
  std::filesystem::path ImaSrcFolder;  // "ima_src" of the packing folder, then the copy in it

  static std::string GetExt() { return ".nvr"; }
  static std::string GetLowDirName() { return "low"; }
  // The packing work folder, shared by every image package: packings must not overlap.
  static std::filesystem::path GetWorkDir();

  // SourceFolder := folder, ImaSrcFolder := its "ima_src", both created with their parents.
  void CreateFolders(const std::filesystem::path& folder);
  static bool HasImaSrcAndLow(const std::filesystem::path& folder);
  // With extract, takes the "low" folder out of the package first; LowFile becomes the first
  // file of destination/low, which must exist.
  void UnpackLow(const std::filesystem::path& packageFile, const std::filesystem::path& destination,
                 bool extract);

  // Writes folder/<source's stem>.nvr: from a source folder that holds "ima_src" and "low", or
  // from a picture, which gets its reduced copy made in the work folder.
  void Pack(const std::filesystem::path& source, const std::filesystem::path& folder,
            bool withPassword, std::string& packageName) override;

 private:
  void PackPicture(const std::filesystem::path& picture, const std::filesystem::path& package,
                   bool withPassword);
};

}  // namespace packages
