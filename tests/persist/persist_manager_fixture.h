#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../foundation/installation_fixture.h"
#include "album/album_test_support.h"
#include "engine/raster/png_helpers.h"
#include "packages/package.h"
#include "packages/resource_package.h"
#include "persist/persist_manager.h"
#include "platform/bitmap32.h"

namespace persisttest {

// An album of a single cover and two spreads working, as the program's albums do, in a folder
// of the package temporary folder, with a manager of its own.
class PersistManagerFixture : public albumtest::AlbumTest {
 protected:
  PersistManagerFixture() {
    albumtest::AddPages(Document(), {"SC", "EE", "EE"});
    Document().SetDefName(album::TDocument::MakeTempDefName());
    Document().OpenWorkDir(packages::TNVB::GetWorkDir() / Document().DefName());
    album::TBitmapShape::SetDesignMode(false);
    album::TBitmapShape::SetPlaceholderPath(Png("VOIDIMA.PNG", 0xFF808080).string());
  }
  ~PersistManagerFixture() override {
    album::TBitmapShape::SetDesignMode(true);
    album::TBitmapShape::SetPlaceholderPath(album::TBitmapShape::kPlaceholderMark);
  }

  std::filesystem::path Png(const std::string& name, platform::TColor32 color,
                            const std::filesystem::path& folder = {}) {
    platform::TBitmap32 picture(16, 12);
    picture.Clear(color);
    const std::filesystem::path file = (folder.empty() ? Document().GetImaSrcDir() : folder) / name;
    std::filesystem::create_directories(file.parent_path());
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return file;
  }
  // A frame showing the user's photo name, imported into the working folder.
  album::TBitmapShape& Frame(album::TPage& page, float left, const std::string& name) {
    auto frame = std::make_unique<album::TBitmapShape>();
    album::TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    added.SetDocBounds(left, 10, 40, 30);
    const auto photo =
        Png(name, 0xFF000000 | static_cast<uint32_t>(name[0] * 0x251F3), dir_ / "fotos");
    const album::TDocument::TImportedImage imported =
        Document().ImportImageFile(photo.string(), false, false);
    EXPECT_EQ(imported.ErrorText, "");
    added.SetFileName(imported.WorkingPath);
    return added;
  }
  // Frames showing "a.png" and "b.png" on the first spread, "c.png" on the second.
  void FillAlbum() {
    Frame(*Document().GetPage(1), 20, "a.png");
    Frame(*Document().GetPage(1), 80, "b.png");
    Frame(*Document().GetPage(2), 20, "c.png");
  }
  // The photo names of the page's frames, in shape order.
  static std::vector<std::string> Photos(const album::TPage& page) {
    std::vector<std::string> names;
    for (int i = 0; i < page.GetShapeCount(); ++i)
      if (auto* frame = dynamic_cast<album::TBitmapShape*>(page.GetShapes(i));
          frame && typeid(*frame) == typeid(album::TBitmapShape))
        names.push_back(std::filesystem::path(frame->FileName()).filename().string());
    return names;
  }

  persist::TProjectStoreInfo Info() const {
    persist::TProjectStoreInfo info;
    info.Product = "P100";
    info.Collection = "C7";
    info.TemplateVersion = 3;
    info.TemplateFile = "plantilla.nvt";
    return info;
  }

  foundation::TestInstallation Installation;
  persist::TPersistManager Manager;
};

}  // namespace persisttest
