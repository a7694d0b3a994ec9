/*
 * Checks which pages a background copy reaches and what each of them receives. The page choice is
 * tested alone through Pages, with plain numbers; the other tests build an album, edit one
 * background, call Apply and read the backgrounds back. Apply is given no page index, so these
 * tests set the document's current page before calling it. The spread fixture reuses the same
 * helpers on pages where only some halves take a background.
 */
#include "editor/properties/background_copy.h"

#include <gtest/gtest.h>

#include "album/effects/gradient_effect.h"
#include "album/shapes/background.h"
#include "frame_command_fixture.h"

namespace editor {
namespace {

using TRange = TBackgroundCopy::TRange;
using TParity = TBackgroundCopy::TParity;

// Before runs from page 1 up to the current page, After from the current page to the last, and All
// from page 1 to the last; parity then filters by index. With 10 pages and current page 4, Before
// with Even gives {2, 4}. Page 0 is reached only as the current page of After, so Before from page
// 0 is empty.
TEST(BackgroundCopyPagesTest, RangeAndParity) {
  const struct {
    int Current;
    TRange Range;
    TParity Parity;
    std::vector<int> Pages;
  } cases[] = {
      {4, TRange::Before, TParity::Odd, {1, 3}},
      {4, TRange::Before, TParity::Even, {2, 4}},
      {4, TRange::All, TParity::Both, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {4, TRange::After, TParity::Even, {4, 6, 8}},
      {0, TRange::After, TParity::Both, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {0, TRange::Before, TParity::Both, {}},
      {9, TRange::All, TParity::Odd, {1, 3, 5, 7, 9}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TBackgroundCopy::Pages(10, c.Current, c.Range, c.Parity), c.Pages)
        << "current " << c.Current << " range " << static_cast<int>(c.Range) << " parity "
        << static_cast<int>(c.Parity);
}

class BackgroundCopyTest : public editortest::FrameCommandTest {
 protected:
  // The default argument gives TEST_F the default constructor it needs, while a derived fixture
  // can still pass its own pages.
  explicit BackgroundCopyTest(const std::vector<std::string>& pages = std::vector<std::string>(10,
                                                                                               "P"))
      : FrameCommandTest(pages) {}

  album::TBackGround& Background(int page, int zone = 0) {
    return *Document().GetPage(page)->GetBackground(zone);
  }
  // The pages whose first background shows the file.
  std::vector<int> PagesShowing(const std::string& file) {
    std::vector<int> pages;
    // Starts at page 0 and does not skip the source page, so expected lists must include the
    // edited page too.
    for (int i = 0; i < Document().GetPageCount(); ++i)
      if (Background(i).FileName() == file) pages.push_back(i);
    return pages;
  }
};

TEST_F(BackgroundCopyTest, ThePictureGoesToTheEarlierOddPages) {
  Document().SetCurrentPageIndex(4);
  album::TBackGround& edited = Background(4);
  edited.SetFileName(Png("sea.png", 0xFF0000FF, 30, 20).string());
  const std::string file = edited.FileName();
  TBackgroundCopy::Apply(Document(), edited, TRange::Before, TParity::Odd);
  EXPECT_EQ(PagesShowing(file), (std::vector<int>{1, 3, 4}));
  EXPECT_FLOAT_EQ(Background(1).SrcWidth(), 30);
  EXPECT_TRUE(Document().GetPage(3)->Modified());
  EXPECT_FALSE(Document().IsBusy());
  // One undo takes back only page 3, the last page copied to; page 1 keeps its copy and page 4 is
  // the source.
  Document().Undo();
  EXPECT_EQ(PagesShowing(file), (std::vector<int>{1, 4})) << "each page is a step of its own";
}

TEST_F(BackgroundCopyTest, AColourTakesACopyOfItsGradient) {
  Document().SetCurrentPageIndex(2);
  auto gradient = std::make_unique<album::TGradientEffect>();
  album::TGradientData& data = gradient->Data();
  data.SetpaletteMethod(engine::pmTwoColors);
  data.SetColor1(0xFF112233);
  data.SetColor2(0xFF445566);
  data.SetDirection(3);
  data.SetFillMethod(2);
  // The pointer is empty after the move, so the gradient is filled in beforehand.
  Document().GetPage(2)->SetBackgroundEffect(0, 0xFF778899, std::move(gradient));
  TBackgroundCopy::Apply(Document(), Background(2), TRange::After, TParity::Odd);
  for (int page : {3, 5, 7, 9}) {
    album::TBackGround& copy = Background(page);
    EXPECT_EQ(copy.BackColor(), 0xFF778899u) << page;
    album::TGradientEffect* copied = copy.FindEffect<album::TGradientEffect>();
    ASSERT_TRUE(copied) << page;
    // Each page needs a gradient object of its own; a shared one would tie later edits of the
    // pages together.
    EXPECT_NE(copied, Background(2).FindEffect<album::TGradientEffect>());
    EXPECT_EQ(copied->Data().Color1(), 0xFF112233u);
    EXPECT_EQ(copied->Data().Color2(), 0xFF445566u);
    EXPECT_EQ(copied->Data().Direction(), 3);
    EXPECT_EQ(copied->Data().FillMethod(), 2);
  }
  // Page 4 lies after page 2 but is even, so the parity filter leaves it out.
  EXPECT_FALSE(Background(4).FindEffect<album::TGradientEffect>());
}

class SpreadBackgroundCopyTest : public BackgroundCopyTest {
 protected:
  SpreadBackgroundCopyTest() : BackgroundCopyTest({"EE", "NE", "EN", "EE"}) {}
};

TEST_F(SpreadBackgroundCopyTest, OnlyTheEditableHalfOfASpreadTakesIt) {
  Document().SetCurrentPageIndex(0);
  album::TBackGround& edited = Background(0);
  edited.SetFileName(Png("sea.png", 0xFF0000FF).string());
  const std::string file = edited.FileName();
  // Page 1 is "NE" and takes the picture only in zone 1, page 2 is "EN" and takes it only in zone
  // 0.
  TBackgroundCopy::Apply(Document(), edited, TRange::All, TParity::Both);
  EXPECT_NE(Background(1, 0).FileName(), file);
  EXPECT_EQ(Background(1, 1).FileName(), file);
  EXPECT_EQ(Background(2, 0).FileName(), file);
  EXPECT_NE(Background(2, 1).FileName(), file);
  EXPECT_EQ(Background(3, 0).FileName(), file) << "the whole spread";
}

}  // namespace
}  // namespace editor
