/*
 * Checks how TSamplePage::Prepare fills one page of an album with three sample photos. The tests
 * put shapes on that page with AddFrame, run Prepare with a temp directory for the photo files,
 * and read the page back with Frames.
 */
#include "editor/composition/sample_page.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "album/shapes/background.h"
#include "album/shapes/memo_shape.h"
#include "wizard_fixture.h"

namespace editor {
namespace {

class SamplePageTest : public test::WizardTest {
 protected:
  album::TPage& Sample() { return *Document().GetPage(TSamplePage::kPage); }
  // typeid matches the exact class, so a shape derived from TBitmapShape is left out. The page's
  // shape order is kept, which the position checks rely on.
  std::vector<album::TBitmapShape*> Frames() {
    std::vector<album::TBitmapShape*> frames;
    for (int i = 0; i < Sample().GetShapeCount(); ++i)
      if (typeid(*Sample().GetShapes(i)) == typeid(album::TBitmapShape))
        frames.push_back(static_cast<album::TBitmapShape*>(Sample().GetShapes(i)));
    return frames;
  }
  album::TBitmapShape& AddFrame(const std::string& photo) {
    auto frame = std::make_unique<album::TBitmapShape>();
    // Taken before the move, which leaves frame null; the shape stays where it is and the page
    // owns it.
    album::TBitmapShape& added = *frame;
    Sample().AddShape(std::move(frame));
    added.SetDocBounds(10, 10, 50, 50);
    added.SetFileName(photo);
    return added;
  }
};

TEST_F(SamplePageTest, ThreeSamplePhotosReplaceThePagesOwn) {
  AddFrame(Picture("own.png"));
  Sample().AddShape(std::make_unique<album::TMemoShape>());
  Sample().GetBackground(0)->SetFileName(Picture("fondo.png"));
  TSamplePage::Prepare(Document(), dir_ / "temp");
  const auto frames = Frames();
  ASSERT_EQ(frames.size(), 3u) << "the page's own photo frame is gone";
  for (int i = 0; i < Sample().GetShapeCount(); ++i)
    EXPECT_EQ(dynamic_cast<album::TMemoShape*>(Sample().GetShapes(i)), nullptr)
        << "the page's text is gone";

  EXPECT_TRUE(Sample().GetBackground(0)->GetEmpty());
  const float w = Sample().DocWidth(), h = Sample().DocHeight();
  struct TPlace {
    float Left, Top, Width, Height;
  };
  // The left half of the page holds two frames, the right half one, each centred at 65% of its
  // area. With w = 200 the left frames start at (100 - 65) / 2 = 17.5 and the right one at 117.5.
  const TPlace places[] = {
      {(w / 2 - 0.65f * w / 2) / 2, (h / 2 - 0.65f * h / 2) / 2, 0.65f * w / 2, 0.65f * h / 2},
      {(w / 2 - 0.65f * w / 2) / 2, h / 2 + (h / 2 - 0.65f * h / 2) / 2, 0.65f * w / 2,
       0.65f * h / 2},
      {w / 2 + (w / 2 - 0.65f * w / 2) / 2, (h - 0.65f * h) / 2, 0.65f * w / 2, 0.65f * h}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(frames[i]->DocLeft(), places[i].Left, 0.01f);
    EXPECT_NEAR(frames[i]->DocTop(), places[i].Top, 0.01f);
    EXPECT_NEAR(frames[i]->DocWidth(), places[i].Width, 0.01f);
    EXPECT_NEAR(frames[i]->DocHeight(), places[i].Height, 0.01f);
    EXPECT_FALSE(frames[i]->GetEmpty());
    EXPECT_TRUE(std::filesystem::exists(dir_ / "temp" / TSamplePage::kPhotos[i]));
  }
  EXPECT_FALSE(Document().BulkUpdate()) << "the loading flag is down again";
}

TEST_F(SamplePageTest, AFixedPhotoStaysAndAShortAlbumIsLeftAlone) {
  // The fixed frame survives, so it and the three samples make 4.
  AddFrame(Picture("fixed.png")).SetFixedContent(true);
  TSamplePage::Prepare(Document(), dir_ / "temp");
  EXPECT_EQ(Frames().size(), 4u);
  // A document without pages must come back without an exception or a new page.
  album::TDocument empty;
  EXPECT_NO_THROW(TSamplePage::Prepare(empty, dir_ / "temp"));
  EXPECT_EQ(empty.GetPageCount(), 0);
}

}  // namespace
}  // namespace editor
