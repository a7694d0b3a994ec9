// The page-flip preview of the sample installation's products, whose albums have a single cover
// before their spreads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "editor/flipbook/flip_book_config.h"
#include "editor/flipbook/flip_preview.h"
#include "flip_book_fixture.h"
#include "persist/persist_doc.h"
#include "persist/persist_xml.h"

namespace editor {
namespace {

using flipbooktest::FlipBookTest;

class FlipBookSampleTest : public FlipBookTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // The product's template album as the program opens it.
  void OpenSample() {
    persist::TPersistXML source(
        (std::filesystem::path(PB_SOURCE_DIR) / "resources" / "templates" / GetParam()).string());
    source.Kind = persist::TPersists::kOpenProject;
    persist::TPersistDoc adapter(&document_);
    source.Transfer(adapter, source);
  }
  platform::TBitmap32 Image(const std::string& name) const {
    return Load(preview_.PreviewFolder() / name);
  }

  TFlipPreview preview_;
};

TEST_P(FlipBookSampleTest, TheSingleCoverIsTheFrontWholeAndTheSpreadsOpenTheBook) {
  OpenSample();
  ASSERT_TRUE(document_.GetPage(0)->IsCover());
  ASSERT_TRUE(document_.GetPage(0)->IsSinglePage());
  ASSERT_TRUE(preview_.ShowBook(document_, 0, false));

  // The open book is an inner spread, twice as wide as high; each book page is a square half.
  const TFlipBookConfig config = TFlipBookConfig::Load(preview_.PreviewFolder());
  EXPECT_EQ(config.Width, 800);
  EXPECT_EQ(config.Height, 400);
  EXPECT_EQ(config.Pages, TFlipBookConfig::PageFilesOf(document_.GetPageCount()));
  const platform::TBitmap32 front = Image("COVER_0.jpg");
  const int side = static_cast<int>(std::lround(document_.GetPage(0)->DocWidth() / 25.4 * 60));
  EXPECT_EQ(front.Width(), side) << "the whole cover, not its right half";
  EXPECT_EQ(front.Height(), side);
  const platform::TBitmap32 back = Image("COVER_1.jpg");
  EXPECT_EQ(back.Width(), side);
  EXPECT_TRUE(CentreIs(back, platform::clWhite32)) << "a single cover has no back to show";
  const platform::TBitmap32 left = Image(TFlipBookConfig::BodyFile(0));
  // The spread's odd pixel column goes to neither half.
  EXPECT_NEAR(left.Width(), left.Height(), 1);
  EXPECT_NEAR(left.Width(), side, 1);
}

INSTANTIATE_TEST_SUITE_P(SampleProducts, FlipBookSampleTest,
                         ::testing::Values("alb2020.def", "alb3030.def"));

}  // namespace
}  // namespace editor
