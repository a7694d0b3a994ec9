// The clipart: its natural size, proportions, pictures from the store, failures while painting
// and the undo copies it is recreated from.
#include "album/shapes/clipart_shape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "../album_test_support.h"
#include "../failing_file_ops.h"
#include "album/document/album_error.h"
#include "album/document/undo_copy.h"
#include "album/shapes/natural_size.h"
#include "engine/raster/png_helpers.h"
#include "packages/project_photo_store.h"
#include "packages/project_store_save.h"
#include "support/files.h"

namespace album {
namespace {

namespace fs = std::filesystem;

class Clipart : public albumtest::AlbumTest {
 protected:
  // The working folder has to be opened before Images() is asked for, because the picture folder
  // comes from the document.
  Clipart() {
    albumtest::AddPages(Document(), {"P"});
    Document().OpenWorkDir(dir_ / "album");
    fs::create_directories(Images());
  }

  fs::path Images() const { return document_->GetImaSrcDir(); }
  static void Png(const fs::path& file, int width, int height) {
    fs::create_directories(file.parent_path());
    platform::TBitmap32 picture(width, height);
    picture.Clear(platform::clRed32);
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
  }
  // A width or height of 0 stands for a missing side, which is what makes SetFileName choose the
  // size itself. The page owns the shape, and the reference returned stays valid while it does.
  TClipartShape& Add(float width, float height) {
    auto clip = std::make_unique<TClipartShape>();
    TClipartShape& added = *clip;
    Document().GetPage(0)->AddShape(std::move(clip));
    added.SetDocSize(width, height);
    return added;
  }
  // Two decimals are enough to tell the sizes apart and hide float rounding, so sizes can be
  // compared as text.
  static std::string Size(const engine::TdtpShape& shape) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f x %.2f", shape.DocWidth(), shape.DocHeight());
    return text;
  }
  // A project store whose "IMA_HIGHRES" holds the files, with an empty placeholder of each in
  // the working folder.
  void StoreWith(const std::string& name, const std::string& bytes) {
    const fs::path project = dir_ / "project";
    fs::create_directories(project / "IMA_SRC");
    testsupport::WriteFileBytes(project / "IMA_SRC" / name, bytes);
    const fs::path store = dir_ / "boda.nvc2";
    packages::TPackage package;
    // The store is written from the project folder, so the file must already lie in its IMA_SRC.
    // The working folder gets its empty file of the same name afterwards, and the document is then
    // given the store to read from.
    packages::SaveProjectToStore(package, store, project, packages::TProjectStoreValues{}, nullptr);
    testsupport::WriteFileBytes(Images() / name, "");
    Document().SetPhotoStore(std::make_shared<packages::TProjectPhotoStore>(store));
  }
  // Shape XML of a clipart naming the file, with an undo copy of a 30 x 10 picture for it.
  pugi::xml_node XmlWithUndoCopy(pugi::xml_document& xml, const fs::path& file) {
    // The undo copy's place depends on both the file's path and the document's work folder, so it
    // must be computed with the same pair that the loading shape will use. The node returned
    // belongs to the caller's xml document, which has to outlive it.
    Png(UndoCopyPath(file.string(), Document().WorkFolder()), 30, 10);
    TClipartShape source;
    source.RebaseFileName(file.string());
    pugi::xml_node node = xml.append_child("Shape");
    source.SaveToXml(node);
    return node;
  }
};

TEST_F(Clipart, TakesItsNaturalSizeOnlyWhenItsBoxLacksASide) {
  struct TCase {
    const char* Name;
    int PictureWidth, PictureHeight;
    float Width, Height;
    const char* Size;
  };
  // The shorter side becomes 50 and the longer follows in proportion: 400 x 200 is divided by 200
  // / 50 = 4 and gives 100 x 50. One missing side is enough for this, and the side that was given
  // is dropped too, as the 30 and the 20 show.
  const TCase cases[] = {
      {"wide picture", 400, 200, 0, 0, "100.00 x 50.00"},
      {"tall picture", 200, 400, 0, 30, "50.00 x 100.00"},
      {"square picture", 300, 300, 20, 0, "50.00 x 50.00"},
      {"a box with both sides", 400, 200, 1, 1, "1.00 x 1.00"},
  };
  for (const TCase& c : cases) {
    const fs::path file = Images() / (std::string(c.Name) + ".png");
    Png(file, c.PictureWidth, c.PictureHeight);
    TClipartShape& clip = Add(c.Width, c.Height);
    clip.SetFileName(file.string());
    EXPECT_EQ(Size(clip), c.Size) << c.Name;
    EXPECT_TRUE(clip.PictureLoaded()) << c.Name;
    EXPECT_EQ(clip.GetFileName(), file.string()) << c.Name;
  }
}

TEST_F(Clipart, APictureWithASideOfZeroGivesFiftyByFifty) {
  // The scale is taken from the shorter side, so a zero there would leave nothing to divide by; a
  // fixed square is returned instead.
  const std::pair<int, int> sizes[] = {{0, 200}, {400, 0}, {0, 0}};
  for (auto [width, height] : sizes) {
    const platform::TFloatPoint size = NaturalPictureSize(width, height);
    EXPECT_FLOAT_EQ(size.X, 50) << width << " x " << height;
    EXPECT_FLOAT_EQ(size.Y, 50) << width << " x " << height;
  }
}

TEST_F(Clipart, StretchingAgainRestoresThePicturesProportions) {
  const fs::path file = Images() / "wide.png";
  Png(file, 1000, 500);
  // Both sides are given, so loading the picture leaves the box alone and the sizes below come
  // from the stretch switch.
  TClipartShape& clip = Add(1, 1);
  clip.SetFileName(file.string());
  clip.SetStretchShape(false);
  EXPECT_FALSE(clip.PreserveAspect());
  // With the proportions released, 100 x 40 is kept although the picture is 2 to 1.
  clip.SetDocSize(100, 40);
  clip.SetStretchShape(true);
  // The larger ratio wins: max(0.08, 12.5) is 12.5, so the width is 1000 / 12.5 = 80 and the
  // height 500 / 12.5 stays 40.
  EXPECT_EQ(Size(clip), "80.00 x 40.00") << "1000 / max(40 / 500, 500 / 40)";
  EXPECT_TRUE(clip.PreserveAspect());

  TClipartShape& empty = Add(100, 40);
  empty.SetStretchShape(false);
  empty.SetStretchShape(true);
  EXPECT_EQ(Size(empty), "100.00 x 40.00") << "no picture, no proportions";
}

TEST_F(Clipart, DrawsItsPictureOverItsBoxWithTheTransparencyKept) {
  const fs::path file = Images() / "half.png";
  platform::TBitmap32 picture(40, 20);
  picture.Clear(platform::clTransparent32);
  // The left half is opaque red and the right half stays fully transparent, so one pixel from each
  // half shows whether the alpha survived saving, loading and drawing.
  picture.FillRectS({0, 0, 20, 20}, platform::clRed32);
  engine::SaveBitmap32ToPngFile(picture, file, true, 6);
  TClipartShape& clip = Add(20, 10);
  clip.SetFileName(file.string());
  platform::TBitmap32 target(80, 40);
  target.Clear(platform::clWhite32);
  engine::TdtpPaintInfo info;
  // At scale 4 the 20 x 10 box fills the 80 x 40 target exactly, which puts x = 20 in the red half
  // and x = 60 in the transparent one.
  info.Scale = 4;
  clip.PaintTo(target, {0, 0, 20, 10}, true, info);
  EXPECT_EQ(target.Pixel(20, 20), platform::clRed32);
  EXPECT_EQ(target.Pixel(60, 20), platform::clWhite32) << "the transparent half";
}

TEST_F(Clipart, APictureThatCannotBeDrawnLeavesItEmptyAndThePagePaints) {
  const fs::path file = Images() / "broken.png";
  testsupport::WriteFileBytes(file, "not a picture");
  TClipartShape& clip = Add(20, 20);
  std::string reported;
  // The handler receives the failure as a message, because nothing may be thrown out of the page's
  // painting.
  clip.OnPictureError = [&](TBitmapShape*, const std::string& message) { reported = message; };
  clip.RebaseFileName(file.string());
  platform::TBitmap32 page(100, 100);
  engine::TdtpPaintInfo info;
  EXPECT_NO_THROW(Document().GetPage(0)->PaintTo(page, {0, 0, 600, 300}, true, info));
  EXPECT_FALSE(reported.empty());
  // The failed picture's name is dropped as well, so the second paint below finds an empty clipart
  // and does not try the file again.
  EXPECT_EQ(clip.GetFileName(), "");
  EXPECT_TRUE(clip.GetEmpty());
  EXPECT_NO_THROW(Document().GetPage(0)->PaintTo(page, {0, 0, 600, 300}, true, info));
}

TEST_F(Clipart, AnEmptyWorkingFileIsReadFromTheProjectStore) {
  platform::TBitmap32 picture(40, 20);
  picture.Clear(platform::clBlue32);
  const fs::path png = dir_ / "p.png";
  engine::SaveBitmap32ToPngFile(picture, png, false, 6);
  StoreWith("s.png", testsupport::ReadFileBytes(png));
  // The box has no sides, so the size below proves the store's picture was read: 40 x 20 divided
  // by 20 / 50 gives 100 x 50, which an empty file could not supply.
  TClipartShape& clip = Add(0, 0);
  clip.SetFileName((Images() / "s.png").string());
  EXPECT_EQ(Size(clip), "100.00 x 50.00");
}

TEST_F(Clipart, AnEmptyPictureInTheStoreIsRefusedByName) {
  // The working file and the store's copy are both empty here, so there is no source left to fall
  // back on.
  StoreWith("e.png", "");
  TClipartShape& clip = Add(0, 0);
  const std::string name = (Images() / "e.png").string();
  try {
    clip.SetFileName(name);
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    // The message ends with the path exactly as it was passed in, which tells the user which
    // picture failed.
    EXPECT_EQ(std::string(e.what()), "ClipArt.TrueLoad.fromclc:fs.size=0:" + name);
  }
}

TEST_F(Clipart, RecreatedFromXmlItWritesOnlyIntoTheWorkingFolder) {
  const fs::path outside = dir_ / "elsewhere" / "c.png";
  fs::create_directories(outside.parent_path());
  testsupport::WriteFileBytes(outside, "someone else's file");
  pugi::xml_document xml;
  TClipartShape& clip = Add(10, 10);
  // The undo copy exists, but the named file lies outside the working folder, so it must not be
  // overwritten. The shape keeps that name all the same and shows the picture from the copy.
  clip.LoadFromXml(XmlWithUndoCopy(xml, outside));
  EXPECT_EQ(testsupport::ReadFileBytes(outside), "someone else's file");
  EXPECT_EQ(clip.GetFileName(), outside.string());
  EXPECT_TRUE(clip.PictureLoaded()) << "straight from the undo copy";

  const fs::path inside = Images() / "c.png";
  // Inside the working folder the file may be replaced: the stale bytes have to give way to those
  // of the undo copy.
  testsupport::WriteFileBytes(inside, "stale");
  pugi::xml_document again;
  TClipartShape& restored = Add(10, 10);
  restored.LoadFromXml(XmlWithUndoCopy(again, inside));
  EXPECT_EQ(testsupport::ReadFileBytes(inside),
            testsupport::ReadFileBytes(UndoCopyPath(inside.string(), Document().WorkFolder())));
}

TEST_F(Clipart, AFailedWriteOfTheUndoCopyKeepsTheWorkingFile) {
  const fs::path inside = Images() / "c.png";
  // Every step at which the file operations can be made to fail gets its own round, with the old
  // file written again first so that no round depends on the one before.
  for (albumtest::TFailingOps::TStep step : albumtest::TFailingOps::kSteps) {
    testsupport::WriteFileBytes(inside, "the old file");
    pugi::xml_document xml;
    // The undo copy is written before the failing operations are installed; otherwise the
    // preparation itself would fail.
    pugi::xml_node node = XmlWithUndoCopy(xml, inside);
    TClipartShape& clip = Add(10, 10);
    {
      albumtest::TFailingOps ops(step);
      // The replacement lasts until the end of this block. It is declared after ops and so is
      // destroyed first, and the reads below use the real operations again.
      platform::TScopedFileOps scoped(ops);
      // A failed write is not passed on to the caller: the picture still loads from the undo copy,
      // and the old file must be left whole rather than half replaced.
      EXPECT_NO_THROW(clip.LoadFromXml(node)) << step;
    }
    EXPECT_EQ(testsupport::ReadFileBytes(inside), "the old file") << step;
    EXPECT_TRUE(clip.PictureLoaded()) << "from the undo copy, step " << step;
  }
}

}  // namespace
}  // namespace album
