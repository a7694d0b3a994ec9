/*
 * Checks how photo and background viewers in the browser receive their usage count, caption and
 * zone question. Tests write small PNG files, load them into one browser and then call a static
 * function of TResourceViewers, either on the whole browser or on a single viewer. The album's
 * pages supply the places where a photo is used. The fixture answers the zone question itself and
 * records it, so a test can run a viewer's chooser and read back what was asked.
 */
#include "editor/window/resource_viewers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "album/picture_album_test.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/do_bitmap_shape.h"
#include "sources/drag/do_fondo.h"
#include "sources/drag/drag_object_classes.h"

namespace {

namespace fs = std::filesystem;
using editor::TResourceViewers;

class ResourceViewersTest : public albumtest::PictureAlbumTest {
 protected:
  ResourceViewersTest() : PictureAlbumTest({"P", "P"}) {
    // The class must be set before files are loaded: the tests cast the viewers to it by
    // reference, and a viewer of another class would throw std::bad_cast.
    Browser.SetViewerClass(sources::DragObjectClassByName("TDOBitmapShape"));
    // The program's setting: photos become JPEG working copies.
    Document().SetConvertExtensions({".PNG"});
  }
  // A photo of the user's, outside the album.
  fs::path Photo(const std::string& name, platform::TColor32 color) {
    const fs::path file = dir_ / "photos" / name;
    fs::create_directories(file.parent_path());
    platform::TBitmap32 picture(8, 8);
    picture.Clear(color);
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return file;
  }
  // A frame on the page that shows the photo, placed as the editor places it.
  void Place(album::TPage& page, const fs::path& photo) {
    auto frame = std::make_unique<album::TBitmapShape>();
    // The reference is taken before the move, because the page owns the frame afterwards and the
    // unique_ptr is null.
    album::TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    added.SetDocBounds(10, 10, 40, 30);
    Document().LoadPhotoIntoFrame(added, photo.string(), false, 0);
  }
  sources::TThumbnailViewer& Viewer(const fs::path& file) {
    Browser.LoadPhotoFiles({file.string()});
    return *Browser.GetViewers().back();
  }
  // Records the bare file name and marks backgrounds: "a.png" with background true becomes "a.png
  // background". The answer is 1 whatever the input.
  int Ask(album::TDocument*, const std::string& file, bool background) {
    Asked.push_back(fs::path(file).filename().string() + (background ? " background" : ""));
    return 1;
  }
  TResourceViewers::TZoneQuestion Question() {
    return [this](album::TDocument* document, const std::string& file, bool background) {
      return Ask(document, file, background);
    };
  }

  sources::TFrameEntradaSingle Browser;
  std::vector<std::string> Asked;
};

TEST_F(ResourceViewersTest, APhotoPlacedTwiceShowsTheBadgeWithTwo) {
  const fs::path sea = Photo("sea.png", 0xFF0000FF);
  const fs::path lake = Photo("lake.png", 0xFF00FF00);
  Browser.LoadPhotoFiles({sea.string(), lake.string()});
  Place(*Document().GetPage(0), sea);
  Place(*Document().GetPage(1), sea);
  // One call covers the whole browser, and it comes after the placing: sea lies on pages 0 and 1
  // and counts 2, lake on none and counts 0.
  TResourceViewers::RefreshPhotoUsage(Browser, Document());
  sources::TThumbnailViewer& used = *Browser.GetViewers()[0];
  sources::TThumbnailViewer& unused = *Browser.GetViewers()[1];
  EXPECT_TRUE(used.Used());
  EXPECT_EQ(used.UseCount(), 2);
  EXPECT_TRUE(used.ShowsBadge());
  EXPECT_FALSE(unused.Used());
  EXPECT_EQ(unused.UseCount(), 0);
}

TEST_F(ResourceViewersTest, ANewPhotoViewerTakesItsUsageAndTheZoneQuestion) {
  const fs::path sea = Photo("sea.png", 0xFF0000FF);
  Place(*Document().GetPage(0), sea);
  sources::TThumbnailViewer& viewer = Viewer(sea);
  TResourceViewers::SetupPhotoViewer(viewer, &Document(), Question());
  EXPECT_EQ(viewer.UseCount(), 1);
  auto& drag = dynamic_cast<sources::TDOBitmapShape&>(viewer);
  ASSERT_TRUE(drag.ZoneChooser());
  // The chooser takes only the document and the file. The background flag is bound during setup,
  // and the entry without a suffix proves it is false for a photo.
  EXPECT_EQ(drag.ZoneChooser()(&Document(), sea.string()), 1);
  EXPECT_EQ(Asked, std::vector<std::string>{"sea.png"});
  // The same viewer had a count of 1, so this also shows that a second setup takes the old usage
  // away.
  TResourceViewers::SetupPhotoViewer(viewer, nullptr, Question());
  EXPECT_FALSE(viewer.Used()) << "without an album nothing is used";
}

TEST_F(ResourceViewersTest, ABackgroundIsCaptionedByItsItemListAndShowsNoBadge) {
  Browser.SetViewerClass(sources::DragObjectClassByName("TDOFondo"));
  const std::vector<sources::TBGDataItem> items = sources::ReadFolderConfigItems(
      "<items><item name=\"a.png\" output_name=\"Playa\"/>"
      "<item name=\"b.png\"/></items>");
  // The three ways to a caption: a.png has an output_name, b.png is listed without one and keeps
  // its file name, and c.png, which the list does not hold, shows "2".
  const struct {
    const char* file;
    std::string caption;
  } cases[] = {{"a.png", "Playa"}, {"b.png", "b.png"}, {"c.png", "2"}};
  Browser.LoadPhotoFiles({Png("a.png", 0xFF102030).string(), Png("b.png", 0xFF102030).string(),
                          Png("c.png", 0xFF102030).string()});
  // Viewers and cases are paired by index, so the files must be loaded in the order of the table.
  for (size_t i = 0; i < std::size(cases); ++i) {
    sources::TThumbnailViewer& viewer = *Browser.GetViewers()[i];
    TResourceViewers::SetupBackgroundViewer(viewer, items, Question());
    EXPECT_EQ(viewer.Caption(), cases[i].caption) << cases[i].file;
    EXPECT_FALSE(viewer.UseBadge());
    auto& drag = dynamic_cast<sources::TDOFondo&>(viewer);
    ASSERT_TRUE(drag.ZoneChooser());
    drag.ZoneChooser()(&Document(), viewer.FileName());
  }
  EXPECT_EQ(Asked,
            (std::vector<std::string>{"a.png background", "b.png background", "c.png background"}));
}

}  // namespace
