#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "packages/package.h"

namespace platform {
class TBitmap32;
}

namespace packages {

// A saved project in any of its forms: the project store (".nvc2" unless "data.sign" says
// otherwise), the old ".nvc" zip under the package password, or an album archive (".nvb2", the
// compiled form) opened as a project. The fields hold what the last unpack, scan or read found.
class TNVC : public TPackage {
 public:
  std::filesystem::path TemplatePackage;
  std::filesystem::path ResourcePackage;
  std::filesystem::path PackageFile;
  std::string ProductId;
  std::string Collection;
  std::string Dir;
  int32_t ExtendedCover = 0;  // -1 when the project has none

  static std::string GetExt() { return ".nvc"; }
  static std::string GetProjectExt();
  static bool IsExt(const std::string& extension);
  static bool IsProjectExt(const std::string& extension);
  static std::filesystem::path GetWorkDir();
  // "template_version=" of the store's "config.txt"; 0 when missing.
  static int32_t ReadTemplateVersion(const std::filesystem::path& storeFile);
  // The template package's file name, "?" when unknown.
  static std::string GetTemplateFileName(const std::filesystem::path& packageFile);
  // Every entry of a password zip into the zip's own folder.
  static void ExtractZipInPlace(const std::filesystem::path& zipFile);
  // Whether "OLD_DATA" of the store holds an entry; false when the store cannot be opened.
  static bool HasOldData(const std::filesystem::path& storeFile);
  // Undoes an interrupted save: the previous pictures, thumbnails and root files come back from
  // the OLD_ folders. The current definition is replaced only when OLD_DATA holds one.
  static void RestoreOldData(const std::filesystem::path& storeFile);
  // Pictures stored with zero length are taken from the other store where it has them.
  static void FillEmptyImages(const std::filesystem::path& storeFile,
                              const std::filesystem::path& otherStoreFile,
                              const std::filesystem::path& tempFolder);

  // By the extension (exact case): ".nvb2" and the compiled form are extracted (an error makes
  // the result -1), ".nvc" is unzipped, anything else is a store (the result is not written).
  void UnpackProject(std::filesystem::path packageFile, std::filesystem::path destination,
                     int32_t& resultCode, bool picturesStayInStore);
  void ScanZipEntries(const std::filesystem::path& zipFile);
  void ReadConfig(const std::filesystem::path& storeFile);
  void UnpackThumbs(const std::filesystem::path& packageFile, std::filesystem::path& thumbsFolder);
  void UnpackStoreThumbs(const std::filesystem::path& storeFile,
                         std::filesystem::path& thumbsFolder);
  // The store's "main_thumb.jpg" for a view of boxWidth x boxHeight, decoded no larger than it
  // needs (foundation::LoadStreamToBitmapCovering); nullptr when the store has none.
  static std::unique_ptr<platform::TBitmap32> LoadMainThumb(const std::filesystem::path& storeFile,
                                                            int boxWidth, int boxHeight);

 private:
  void UnpackArchive(const std::filesystem::path& packageFile,
                     const std::filesystem::path& destination, int32_t& resultCode, bool compiled);
  void UnpackOldZip(const std::filesystem::path& packageFile,
                    const std::filesystem::path& destination, int32_t& resultCode);
  void UnpackStore(const std::filesystem::path& packageFile,
                   const std::filesystem::path& destination, bool picturesStayInStore);
};

}  // namespace packages
