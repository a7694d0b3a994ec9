#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "packages/package.h"

namespace packages {

class TIndex;

// The template package of a product: a ".nvt" zip under the package password, or a ".nvt2" zip
// that holds the ".nvt" of the same name. It is unpacked once into a cache folder and used in
// place; "info.txt" carries its id, version and cover parameters.
class TNVT : public TPackage {
 public:
  std::filesystem::path UnpackedFolder;
  std::filesystem::path ResourcePackage;  // the template's ".nvb" inside UnpackedFolder
  bool ReadyToPack = false;               // set by the owner once the template may be packed
  bool DeleteAfterPack = false;
  std::filesystem::path PackageFile;
  // The index of "plantilles", made by the first Unpack; shared with whoever lists templates.
  std::shared_ptr<TIndex> Index;

  static std::string GetExt() { return ".nvt"; }

  // The resources folder (by default the user application folder) and its subfolders, each
  // with a trailing separator.
  static void SetResourcesDir(const std::filesystem::path& folder);
  static std::filesystem::path GetResourcesDir();
  static std::filesystem::path GetClipartsDir();
  static std::filesystem::path GetMetafilesDir();
  static std::filesystem::path GetFramesDir();
  static std::filesystem::path GetMasksDir();
  static std::filesystem::path GetMasks2Dir();
  static std::filesystem::path GetUserTemplatesDir();

  // The "id=" value of the folder's "info.txt"; empty when the file or the line is missing.
  static std::string ReadFolderId(const std::filesystem::path& folder);
  // The same from the "info.txt" entry of a template zip.
  static std::string ReadPackageId(const std::filesystem::path& packageFile);
  // The "version=" value of the zip's "info.txt"; 0 when missing.
  static int32_t ReadPackageVersion(const std::filesystem::path& packageFile);
  // The extra cover per page (0 when missing or not a number); the out values are written only
  // when their keys are present.
  static float ReadCoverParams(const std::filesystem::path& packageFile, int32_t& basePageNum,
                               float& baseCoverWidth);

  // The stream's bytes as 8-bit text; empty for none.
  static std::string StreamToText(const platform::TMemoryStream* stream);

  std::filesystem::path GetBackgroundsDir() const { return UnpackedFolder / "fondos"; }
  std::filesystem::path GetBackgroundsLowDir() const { return UnpackedFolder / "fondos" / "low"; }
  std::filesystem::path GetTemplatesDir() const { return UnpackedFolder / "plantilles"; }
  std::filesystem::path GetMyTemplatesDir() const { return UnpackedFolder / "my_templates"; }
  std::filesystem::path GetCoversDir() const { return UnpackedFolder / "tapes"; }

  // Unpacks into folder unless it exists already (then resultCode is not written), renames the
  // resource package's "low/" entries to "ima_src/", and sets the folders and the index. A failed
  // unpacking removes the folder again, so that a half-filled cache is never taken later.
  void Unpack(std::filesystem::path packageFile, std::filesystem::path folder,
              int32_t& resultCode) override;
  // Packs UnpackedFolder into <source's folder>/<source's stem>.nvt.
  void Pack(const std::filesystem::path& source, const std::filesystem::path& folder,
            bool withPassword, std::string& packageName) override;

 private:
  void UnpackNew(const std::filesystem::path& packageFile, const std::filesystem::path& folder,
                 int32_t& resultCode);
  void PackChecked(const std::filesystem::path& source, const std::filesystem::path& folder,
                   bool withPassword, std::string& packageName);
  void FinishPack();
};

}  // namespace packages
