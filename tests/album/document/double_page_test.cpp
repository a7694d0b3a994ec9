#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/shapes/background.h"
#include "album/shapes/memo_num_pag_shape.h"

namespace album {
namespace {

using albumtest::AddPages;
using albumtest::Kinds;
using albumtest::Numbers;

class Spreads : public albumtest::AlbumTest {
 protected:
  Spreads() { AddPages(Document(), {"DC", "NE", "EE", "EN"}); }

  TDoublePage& Spread(int index) { return static_cast<TDoublePage&>(*Document().GetPage(index)); }

  TBitmapShape& AddFrame(TPage& page, float left, float width = 50) {
    auto frame = std::make_unique<TBitmapShape>();
    TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    // Placed as a stored album has it, past the placement rules.
    Document().SetPagesRebuilding(true);
    added.SetDocBounds(left, 10, width, 40);
    Document().SetPagesRebuilding(false);
    return added;
  }
};

TEST_F(Spreads, TheFoldSideChoosesTheActiveHalf) {
  TDoublePage& spread = Spread(2);
  EXPECT_FLOAT_EQ(spread.GetHalfSize(), 300);
  spread.SetFoldSide(300);
  EXPECT_EQ(spread.ActiveHalf(), 0);
  EXPECT_FLOAT_EQ(spread.GetFoldPosition(), 0);
  spread.SetFoldSide(300.5f);
  EXPECT_EQ(spread.ActiveHalf(), 1);
  EXPECT_FLOAT_EQ(spread.GetFoldPosition(), 300);
}

TEST_F(Spreads, ClearingTheActiveHalfKeepsTheOtherHalfAndEveryText) {
  TDoublePage& spread = Spread(2);
  spread.SetShowPageNumbers(3);
  TBitmapShape& left = AddFrame(spread, 100);
  TBitmapShape& right = AddFrame(spread, 300);
  left.SetName("left");
  right.SetName("right");
  spread.ClearShapes();
  std::vector<std::string> kept;
  for (int i = 0; i < spread.GetShapeCount(); ++i)
    if (!dynamic_cast<TBackGround*>(spread.GetShapes(i)))
      kept.push_back(spread.GetShapes(i)->Name());
  EXPECT_EQ(kept, (std::vector<std::string>{"right", "", ""}));
  EXPECT_NE(spread.GetLogicPage(0).NumberShape(), nullptr);
  EXPECT_EQ(spread.GetBackgroundCount(), 2);
  EXPECT_NE(spread.GetBackground(0), nullptr) << "backgrounds are never cleared with a half";
}

TEST_F(Spreads, AShapeBelongsToTheHalfWhereItEnds) {
  TDoublePage& spread = Spread(2);
  TBitmapShape& straddling = AddFrame(spread, 250, 100);
  EXPECT_EQ(spread.LogicPageOfShape(straddling, 0), 1);
  EXPECT_EQ(spread.LogicPageOfShape(straddling, 1), 0);
  TBitmapShape& outside = AddFrame(spread, 700);
  EXPECT_EQ(spread.LogicPageOfShape(outside, 0), -1);
  EXPECT_EQ(spread.LogicPageOfShape(outside, 1), 1);
}

TEST_F(Spreads, RevealingAHiddenHalfGivesItTwinsOfTheOtherHalf) {
  TDoublePage& end = Spread(3);
  albumtest::PointAt(AddFrame(end, 100), "a.jpg");
  end.EnableHiddenHalf();
  EXPECT_EQ(Kinds(Document()), "DC|NE|EE|EE");
  EXPECT_EQ(Numbers(Document()), "0 0|0 1|2 3|4 5");
  std::vector<float> emptyFrames;
  for (int i = 0; i < end.GetShapeCount(); ++i) {
    auto* frame = dynamic_cast<TBitmapShape*>(end.GetShapes(i));
    if (frame && !dynamic_cast<TBackGround*>(frame) && frame->GetEmpty())
      emptyFrames.push_back(frame->DocLeft());
  }
  EXPECT_EQ(emptyFrames, (std::vector<float>{400})) << "the twin lies in the revealed half";

  TDoublePage& full = Spread(2);
  const int shapes = full.GetShapeCount();
  full.EnableHiddenHalf();
  EXPECT_EQ(full.GetShapeCount(), shapes) << "no hidden half, nothing changes";
}

TEST_F(Spreads, HidingAHalfRemovesWhatLiesOnIt) {
  TDoublePage& end = Spread(3);
  AddFrame(end, 100).SetName("first half");
  AddFrame(end, 400).SetName("hidden half");
  end.DisableHiddenHalf();
  std::vector<std::string> names;
  for (int i = 0; i < end.GetShapeCount(); ++i) names.push_back(end.GetShapes(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"", "", "first half"}));
}

TEST_F(Spreads, ACopiedSpreadKeepsItsHalvesBackgroundsAndNumbers) {
  Document().SetShowPageNumbers(3);
  Spread(1).SetSplitBackground(false);
  Document().CopyPage(1, 2);
  // The copy lands after the target; its second half counts on from the page before it.
  EXPECT_EQ(Kinds(Document()), "DC|NE|EE|NE|EN");
  EXPECT_EQ(Numbers(Document()), "0 0|0 1|2 3|0 5|6 0");
  TDoublePage& copy = Spread(3);
  EXPECT_EQ(Document().GetCurrentPage(), &copy);
  EXPECT_FALSE(copy.SplitBackground());
  EXPECT_NE(copy.GetBackground(0), nullptr);
  EXPECT_NE(copy.GetBackground(1), nullptr);
  ASSERT_NE(copy.GetLogicPage(1).NumberShape(), nullptr);
  EXPECT_EQ(copy.GetLogicPage(1).NumberShape()->Text(), "5");
  EXPECT_EQ(copy.GetLogicPage(0).NumberShape()->Text(), "");
  EXPECT_EQ(Spread(4).GetLogicPage(0).NumberShape()->Text(), "6");
}

}  // namespace
}  // namespace album
