/*
 * Checks the size, flags and placeholder text that the facade gives to a shape just dropped on a
 * page. Page builds a fresh one-page document with equal margins, Dropped puts a small shape at
 * the margin corner, and the PlaceDropped calls then resize it. The expected sizes come from the
 * page: what the margins leave for texts and bubbles, a share of the page width for pictures.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "album/album_test_support.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/facade/application_facade_he.h"

namespace {

class FacadeDrop : public albumtest::AlbumTest {
 protected:
  // One page of the kind ("P" or "SC"), width x height with the same margin on every side.
  album::TPage& Page(const std::string& kind, float width, float height, float margin) {
    // Starts a new document for each case, so references to the page and shapes of the case before
    // must not be used after this call.
    NewDocument();
    Document().SetDefaultPageWidth(width);
    Document().SetDefaultPageHeight(height);
    albumtest::AddPages(Document(), {kind});
    album::TPage& page = *Document().GetPage(0);
    page.SetMarginLeft(margin);
    page.SetMarginTop(margin);
    page.SetMarginRight(margin);
    page.SetMarginBottom(margin);
    return page;
  }
  // A shape made at the drop point inside the margins, as the editor makes it.
  template <class T>
  T& Dropped(album::TPage& page, std::unique_ptr<T> shape) {
    // The reference is taken before the move, because the pointer is null afterwards; the page
    // then owns the shape.
    T& added = *shape;
    page.AddShape(std::move(shape));
    // The starting size of 10 by 5 matches none of the expected sizes, so a placement that leaves
    // the bounds alone fails the test.
    added.SetDocBounds(page.GetMarginLeft(), page.GetMarginTop(), 10, 5);
    return added;
  }

  editor::ApplicationFacadeHE Facade;
};

TEST_F(FacadeDrop, TextBoxesAndLinesFillTheRoomInsideTheMarginsUpTo70By15) {
  // Each side is the smaller of its limit and the room left, which is the page side less both
  // margins and 1. A page 50 wide with margins of 5 leaves 39, below 70; its height of 80 leaves
  // 69, so the limit of 15 holds. On an "SC" page the sizes are the same but rotation is off.
  struct Case {
    const char* name;
    const char* kind;
    float pageWidth, pageHeight, margin;
    float width, height;
    bool rotatable;
  } cases[] = {
      {"narrow page: 50 - 5 - 5 - 1", "P", 50, 80, 5, 39, 15, true},
      {"low page: 12 - 2 - 2 - 1", "P", 200, 12, 2, 70, 7, true},
      {"room enough", "P", 210, 297, 10, 70, 15, true},
      {"a cover keeps it upright", "SC", 210, 297, 10, 70, 15, false},
  };
  for (const Case& c : cases) {
    album::TPage& memoPage = Page(c.kind, c.pageWidth, c.pageHeight, c.margin);
    album::TMemoShape& memo = Dropped(memoPage, std::make_unique<album::TMemoShape>());
    Facade.PlaceDroppedText(Document(), memo);
    EXPECT_EQ(memo.SrcContent(), "Introduzca aquí su texto") << c.name;
    album::TTextShape& line = Dropped(memoPage, std::make_unique<album::TTextShape>());
    Facade.PlaceDroppedText(Document(), line);
    // Box and line share this base class, so one set of checks covers both; the name suffix tells
    // which of them failed.
    for (engine::TdtpTextBaseShape* text : {static_cast<engine::TdtpTextBaseShape*>(&memo),
                                            static_cast<engine::TdtpTextBaseShape*>(&line)}) {
      const std::string name = std::string(c.name) + (text == &memo ? " (box)" : " (line)");
      EXPECT_FLOAT_EQ(text->DocWidth(), c.width) << name;
      EXPECT_FLOAT_EQ(text->DocHeight(), c.height) << name;
      EXPECT_EQ(text->AllowRotate(), c.rotatable) << name;
      EXPECT_FALSE(text->AllowEdit()) << name;
      EXPECT_EQ(text->Text(), "Introduzca aquí su texto") << name;
    }
  }
}

TEST_F(FacadeDrop, ABubbleIsAtMost70WideAnd055OfItsWidthHigh) {
  // The height is 0.55 of the final width unless the room is lower. A width of 70 would give 38.5,
  // but the page 20 high with margins of 3 leaves 20 - 3 - 3 - 1 = 13, and the width stays 70.
  struct Case {
    const char* name;
    float pageWidth, pageHeight, margin;
    float width, height;
  } cases[] = {
      {"narrow page", 50, 80, 5, 39, 0.55f * 39},
      {"room enough", 210, 297, 10, 70, 0.55f * 70},
      {"low page", 210, 20, 3, 70, 13},
  };
  for (const Case& c : cases) {
    album::TPage& page = Page("P", c.pageWidth, c.pageHeight, c.margin);
    album::TBubbleShape& bubble = Dropped(page, album::TBubbleShape::CreateWithMemo("x"));
    Facade.PlaceDroppedText(Document(), bubble);
    EXPECT_FLOAT_EQ(bubble.DocWidth(), c.width) << c.name;
    EXPECT_FLOAT_EQ(bubble.DocHeight(), c.height) << c.name;
    EXPECT_TRUE(bubble.AllowRotate()) << c.name;
    EXPECT_EQ(bubble.GetText(), "Introduzca aquí su texto") << c.name;
  }
}

TEST_F(FacadeDrop, APictureBoxIsAnEmptySquareOfAQuarterOfThePageWidth) {
  // The side is a quarter of the page width: 210 / 4 = 52.5 and 300 / 4 = 75. The page height of
  // 297 plays no part.
  struct Case {
    const char* name;
    float pageWidth;
    float side;
  } cases[] = {
      {"A4 portrait", 210, 52.5f},
      {"wide page", 300, 75},
  };
  for (const Case& c : cases) {
    album::TPage& page = Page("P", c.pageWidth, 297, 10);
    album::TBitmapShape& frame = Dropped(page, std::make_unique<album::TBitmapShape>());
    // Moving and resizing are turned off first, so the last check proves that placing the frame
    // turns them on.
    frame.SetAllowMove(false);
    frame.SetAllowResize(false);
    Facade.PlaceDroppedImage(Document(), frame);
    EXPECT_FLOAT_EQ(frame.DocWidth(), c.side) << c.name;
    EXPECT_FLOAT_EQ(frame.DocHeight(), c.side) << c.name;
    EXPECT_TRUE(frame.GetEmpty()) << c.name;
    EXPECT_FALSE(frame.AllowEdit()) << c.name;
    EXPECT_TRUE(frame.AllowRotate() && frame.AllowMove() && frame.AllowResize()) << c.name;
  }
}

}  // namespace
