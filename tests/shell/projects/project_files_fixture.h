#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/raster/jpeg_helpers.h"
#include "installation_fixture.h"
#include "packages/package.h"
#include "packages/project_store_save.h"
#include "platform/bitmap32.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {

// A projects folder of real packages: project stores saved as the program saves them, with page
// thumbnails and a main thumbnail, and files of the other kinds.
class ProjectFiles {
 public:
  ProjectFiles() { packages::TPackage::SetWorkDir(dir_ / "user"); }

  std::filesystem::path Folder() const { return dir_ / "proyectos"; }
  std::filesystem::path Bin() const { return installation_.Bin(); }

  static std::string Jpeg(int width, int height, platform::TColor32 colour) {
    platform::TBitmap32 picture(width, height);
    picture.Clear(colour);
    platform::TMemoryStream stream;
    engine::SaveBitmap32ToJpegStream(picture, stream, 90);
    return std::string(stream.Bytes().begin(), stream.Bytes().end());
  }

  // A store named name + ".nvc2" in the folder with the page thumbnails named pages; saving it
  // again keeps the previous save in its history.
  std::filesystem::path Store(const std::string& name, const std::vector<std::string>& pages,
                              int32_t extendedCover = 3,
                              const std::string& definition = "<def/>") const {
    const std::filesystem::path work = dir_ / "work" / name;
    for (const std::string& page : pages) File(work / "THUMBS" / page, Jpeg(40, 30, 0xFF3060A0));
    File(work / (name + ".def"), definition);
    packages::TProjectStoreValues values;
    values.ProductId = "P100";
    values.Collection = "C7";
    values.ExtendedCover = extendedCover;
    values.TemplatePackage = "plantilla.nvt";
    values.Version = "1";
    platform::TMemoryStream main;
    const std::string bytes = Jpeg(60, 40, 0xFFC02020);
    main.Write(bytes.data(), bytes.size());
    const std::filesystem::path store = Folder() / (name + ".nvc2");
    std::filesystem::create_directories(Folder());
    packages::TPackage package;
    packages::SaveProjectToStore(package, store, work, values, &main);
    return store;
  }
  static std::filesystem::path File(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    testsupport::WriteFileBytes(file, bytes);
    return file;
  }
  std::filesystem::path FileInFolder(const std::string& name,
                                     const std::string& bytes = "not a package") const {
    return File(Folder() / name, bytes);
  }

 private:
  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
};

}  // namespace shell
