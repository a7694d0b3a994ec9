/*
 * Checks how pages get their numbers and how the number texts and bar codes on them follow.
 * Numbers run on through the editable halves, while covers and hidden halves read 0, so changing
 * one half shifts those behind it. The shapes hang on the logical halves and are made, updated or
 * removed by the page's setters, and the tests look at them both through the half and in the
 * page's shape list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/memo_num_pag_shape.h"

namespace album {
namespace {

using albumtest::AddPages;
using albumtest::Numbers;

class PageNumbering : public albumtest::AlbumTest {};

TEST_F(PageNumbering, NumbersFollowCoversAndEditableHalves) {
  struct TCase {
    const char* name;
    std::vector<std::string> pages;
    const char* numbers;
  };
  // A bar separates pages and a blank the halves of one page. For "DC", "NE", "EE", "EN" the cover
  // gives 0 0, the hidden half 0, the editable ones 1, then 2 3, then 4, and the last hidden half
  // 0 again.
  const std::vector<TCase> cases = {
      {"double cover and spreads", {"DC", "NE", "EE", "EN"}, "0 0|0 1|2 3|4 0"},
      {"first half editable", {"DC", "EE", "EE", "EN"}, "0 0|1 2|3 4|5 0"},
      {"single covers around pages", {"SC", "P", "P", "SC"}, "0|1|2|0"},
      {"album starting with a spread", {"EE", "EE"}, "1 2|3 4"},
      {"hidden first half on page 0", {"NE", "EN"}, "0 1|2 0"},
      {"numbered page after a hidden spread", {"DC", "NN", "EE"}, "0 0|0 0|1 2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    AddPages(Document(), c.pages);
    EXPECT_EQ(Numbers(Document()), c.numbers);
  }
}

TEST_F(PageNumbering, MakingAHalfEditableRenumbersTheRest) {
  AddPages(Document(), {"DC", "NE", "EE", "EN"});
  // No renumbering is asked for: the setter itself must bring the later pages up to date.
  Document().GetPage(1)->GetLogicPage(0).SetEditable(true);
  EXPECT_EQ(Numbers(Document()), "0 0|1 2|3 4|5 0");
  EXPECT_EQ(Document().GetEditablePageCount(), 5);
}

TEST_F(PageNumbering, LabelsEndInABlankAndCoversAreTitledTapa) {
  AddPages(Document(), {"DC", "NE", "EE", "NN"});
  // The blank at the end is part of the label and is carried into the title; a spread with no
  // editable half has an empty label.
  EXPECT_EQ(Document().GetPage(1)->GetPageLabel(), "1 ");
  EXPECT_EQ(Document().GetPage(1)->GetTitle(), "PÁGINA 1 ");
  EXPECT_EQ(Document().GetPage(2)->GetPageLabel(), "2-3 ");
  EXPECT_EQ(Document().GetPage(3)->GetPageLabel(), "");
  EXPECT_EQ(Document().GetPage(0)->GetPageLabel(), "TAPA");
  EXPECT_EQ(Document().GetPage(0)->GetTitle(), "TAPA");
  NewDocument();
  AddPages(Document(), {"SC", "P", "P"});
  EXPECT_EQ(Document().GetPage(2)->GetPageLabel(), "2 ");
  EXPECT_EQ(Document().GetPage(0)->GetTitle(), "TAPA");
}

TEST_F(PageNumbering, PageNumberTextsComeAndGoWithTheMode) {
  AddPages(Document(), {"DC", "NE", "EE"});
  TPage& spread = *Document().GetPage(2);
  const auto numberTexts = [&](TPage& page) {
    int count = 0;
    for (int i = 0; i < page.GetShapeCount(); ++i)
      count += dynamic_cast<TMemoNumPagShape*>(page.GetShapes(i)) ? 1 : 0;
    return count;
  };
  // Modes 1 and 2 create no texts on a page that has none, although mode 2 keeps those already
  // there, as shown further down.
  for (uint8_t mode : {1, 2}) {
    spread.SetShowPageNumbers(mode);
    EXPECT_EQ(numberTexts(spread), 0) << "mode " << int(mode);
  }
  spread.SetShowPageNumbers(3);
  // Repeating the mode must not add a second pair: two texts are one for each half.
  spread.SetShowPageNumbers(3);
  EXPECT_EQ(numberTexts(spread), 2);
  EXPECT_EQ(spread.GetLogicPage(1).NumberShape()->Text(), "3");
  spread.SetShowPageNumbers(2);
  EXPECT_EQ(numberTexts(spread), 2);
  spread.SetShowPageNumbers(0);
  EXPECT_EQ(numberTexts(spread), 0);
  // The half must let go of its pointer when the text is removed, or it would refer to a shape no
  // longer on the page.
  EXPECT_EQ(spread.GetLogicPage(0).NumberShape(), nullptr);

  Document().SetShowPageNumbers(3);
  EXPECT_EQ(numberTexts(*Document().GetPage(0)), 0) << "covers get no number";
  EXPECT_EQ(Document().GetPage(1)->GetLogicPage(0).NumberShape()->Text(), "")
      << "a hidden half gets an empty number";
}

TEST_F(PageNumbering, TheNumberTextSitsAtTheFootOfItsHalf) {
  AddPages(Document(), {"EE"});
  TPage& spread = *Document().GetPage(0);
  spread.SetMarginBottom(12);
  spread.SetShowPageNumbers(3);
  const TMemoNumPagShape& number = *spread.GetLogicPage(1).NumberShape();
  EXPECT_FLOAT_EQ(number.DocWidth(), 30);
  EXPECT_FLOAT_EQ(number.DocHeight(), 7.5f);
  // The right half begins at 300 and is 300 wide, so a text of 30 is centred at (300 - 30) / 2 =
  // 135 within it.
  EXPECT_FLOAT_EQ(number.DocLeft(), 300 + 135);
  // Height 300 less the text's 7.5 and the margin of 12 puts the top at 280.5.
  EXPECT_FLOAT_EQ(number.DocTop(), 300 - 7.5f - 12);
  EXPECT_FLOAT_EQ(number.GetFontHeight(), 7.5f);
  EXPECT_FALSE(number.AllowSelect());
  EXPECT_FALSE(number.AllowMove());
}

TEST_F(PageNumbering, NumberTextsFollowARenumbering) {
  AddPages(Document(), {"DC", "NE", "EE", "EN"});
  Document().SetShowPageNumbers(3);
  // The numbers become 1 2, 3 4 and 5 0, and the existing texts change with them.
  Document().GetPage(1)->GetLogicPage(0).SetEditable(true);
  EXPECT_EQ(Document().GetPage(1)->GetLogicPage(0).NumberShape()->Text(), "1");
  EXPECT_EQ(Document().GetPage(3)->GetLogicPage(0).NumberShape()->Text(), "5");
  // Now 1 2, 3 0 and 4 0: the half loses its 4, which passes to the next page.
  Document().GetPage(2)->GetLogicPage(1).SetEditable(false);
  EXPECT_EQ(Document().GetPage(2)->GetLogicPage(1).NumberShape()->Text(), "")
      << "a half that stops being editable shows no number";
  EXPECT_EQ(Document().GetPage(3)->GetLogicPage(0).NumberShape()->Text(), "4");
}

TEST_F(PageNumbering, NumbersStayOnTopOfShapesAddedLaterButNotDuringBulkUpdate) {
  AddPages(Document(), {"P"});
  TPage& page = *Document().GetPage(0);
  page.SetShowPageNumbers(3);
  // The returned index must be that of the new shape after the number text has been raised above
  // it again.
  const int index = page.AddShape(std::make_unique<TBitmapShape>());
  EXPECT_EQ(page.GetShapes(index)->ClassName(), std::string("TBitmapShape"));
  EXPECT_EQ(page.GetShapes(page.GetShapeCount() - 1), page.GetLogicPage(0).NumberShape());

  // In bulk update the number text is not raised, so the added shape stays on top.
  Document().SetBulkUpdate(true);
  page.AddShape(std::make_unique<TBitmapShape>());
  EXPECT_NE(page.GetShapes(page.GetShapeCount() - 1), page.GetLogicPage(0).NumberShape());
}

TEST_F(PageNumbering, TheBarcodeGoesOnEditablePagesOnly) {
  AddPages(Document(), {"DC", "EE", "EN"});
  TBarcodeRecord record{true, 10, 20, 30, 5};
  Document().SetPageBarcode(record);
  TPage& last = *Document().GetPage(2);
  // ASSERT, since the shape is dereferenced next.
  ASSERT_NE(last.GetLogicPage(0).BarcodeShape(), nullptr);
  const TBitmapShape& barcode = *last.GetLogicPage(0).BarcodeShape();
  EXPECT_FLOAT_EQ(barcode.DocLeft(), 10);
  EXPECT_FLOAT_EQ(barcode.DocHeight(), 5);
  EXPECT_TRUE(barcode.GetFixedContent());
  EXPECT_FALSE(barcode.AllowSelect());
  EXPECT_EQ(last.CountEmptyPhotoFrames(), 0) << "the lab fills the bar code";

  // Hiding the bar code removes its shape instead of making it invisible.
  record.Visible = false;
  last.SetBarcode(record);
  EXPECT_EQ(last.GetLogicPage(0).BarcodeShape(), nullptr);

  TPage& hidden = *Document().GetPage(1);
  hidden.GetLogicPage(0).SetEditable(false);
  hidden.SetBarcode({true, 1, 1, 1, 1});
  EXPECT_EQ(hidden.GetLogicPage(0).BarcodeShape(), nullptr);
  // The record is kept although the half is hidden and shows no shape.
  EXPECT_TRUE(hidden.GetLogicPage(0).Barcode().Visible);
}

}  // namespace
}  // namespace album
