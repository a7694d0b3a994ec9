#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/album_test_support.h"
#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"
#include "packages/package.h"
#include "packages/template_package.h"
#include "sources/drag/drag_object2.h"
#include "sources/drag/viewer_drag_source.h"
#include "sources/sources_test_support.h"
#include "support/temp_dir.h"

namespace sources {

// The drop mask the editor sets for its albums.
constexpr uint16_t kEditorMask = 1942;

// An album of a single page and a spread (600 x 300 mm pages) working in a folder of the test,
// the user's pictures in a folder beside it; the single page is the current one. Import errors
// shown to the user are collected.
class DropFixture : public ::testing::Test {
 protected:
  DropFixture() {
    album::InitAlbum();
    packages::TPackage::SetWorkDir(dir_ / "work");
    packages::TNVT::SetResourcesDir(dir_ / "recursos");
    document_.SetDefaultPageWidth(600);
    document_.SetDefaultPageHeight(300);
    albumtest::AddPages(document_, {"P", "EE"});
    document_.OpenWorkDir(dir_ / "album");
    std::filesystem::create_directories(document_.GetImaSrcDir());
    album::TBitmapShape::SetDesignMode(false);
    album::TBitmapShape::SetPlaceholderPath(Picture("VOIDIMA.PNG", 8, 8).string());
    document_.SetCurrentPage(0);
    document_.SetAcceptedDropKinds(kEditorMask);
    TDragObject2::SetMessageSink([this](const std::string& text) { shown_.push_back(text); });
  }
  ~DropFixture() override {
    TDragObject2::SetMessageSink(nullptr);
    album::TBitmapShape::SetDesignMode(true);
    album::TBitmapShape::SetPlaceholderPath(album::TBitmapShape::kPlaceholderMark);
  }

  // A picture (PNG by the name's extension, else JPEG) in the user's photos folder or another.
  std::filesystem::path Picture(const std::string& name, int width = 40, int height = 30,
                                const std::filesystem::path& folder = {}) {
    const std::filesystem::path file = (folder.empty() ? dir_ / "fotos" : folder) / name;
    std::filesystem::create_directories(file.parent_path());
    WritePicture(file, width, height);
    return file;
  }
  template <class Kind>
  std::unique_ptr<Kind> Viewer(const std::filesystem::path& file) {
    auto viewer = std::make_unique<Kind>(TViewerOptions{});
    viewer->SetFileName(file.string());
    return viewer;
  }
  album::TPage& Page() { return *document_.GetCurrentPage(); }
  // A photo frame of the current page at (left, 10), 100 x 80 mm; an empty name leaves it empty.
  album::TBitmapShape& Frame(float left, const std::string& photo) {
    auto created = document_.NewPhotoFrame(false);
    album::TBitmapShape& frame = *created;
    document_.AddShape(std::move(created));
    frame.SetDocBounds(left, 10, 100, 80);
    if (!photo.empty()) {
      const album::TDocument::TImportedImage image =
          document_.ImportImageFile(Picture(photo).string(), true, true);
      frame.SetFileName(image.WorkingPath);
      frame.SetEmpty(false);
    }
    return frame;
  }
  platform::TPoint At(float docX, float docY) const {
    const platform::TFloatPoint p = document_.DocToClient({docX, docY});
    return {static_cast<int>(p.X), static_cast<int>(p.Y)};
  }
  // The drop through the album document, as the window's drop hands it over.
  void Drop(TDragObject2& viewer, float docX, float docY) {
    const TViewerDragSource source({&viewer});
    const platform::TPoint p = At(docX, docY);
    document_.DragDrop(&source, p.X, p.Y);
  }
  static std::string NameOf(const std::string& file) {
    return std::filesystem::path(file).filename().string();
  }

  testsupport::TempDir dir_;
  album::TDocument document_;
  std::vector<std::string> shown_;
};

}  // namespace sources
