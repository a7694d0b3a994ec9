// The editor's product options: panel places, the seven dependent lists, the variant switch
// with its page count, price and title.
#include "editor/options/product_options_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "album/album_test_support.h"
#include "facade/facade_fakes.h"
#include "recording_messages.h"

namespace editor {
namespace {

using foundation::okColour;
using foundation::okCover;
using foundation::okFinish;
using foundation::okPages;

// The default price of 100000 is 10 euros, or 12,10 with the 21 % VAT that Variant() sets.
struct VariantSpec {
  int pages;
  const char* cover;
  const char* finish;
  int64_t price = 100000;
  bool visible = true;
};

// The description is made from pages, cover and finish, so the tests can compare descriptions to
// tell which variant is chosen.
TProductVariant Variant(const VariantSpec& spec) {
  TProductVariant variant;
  variant.Pages = spec.pages;
  variant.Cover = spec.cover;
  variant.Finish = spec.finish;
  variant.Price = spec.price;
  variant.VatPercent = 21;
  variant.Available = spec.visible;
  variant.Description =
      "Album " + std::to_string(spec.pages) + " " + spec.cover + " " + spec.finish;
  // The first flag stands for the dimensions, so kind k is offered by flag k + 1. This offers
  // pages, cover and finish; the flags left out are false.
  variant.VisibleKinds = {true, true, true, true};
  return variant;
}

// The lists as "kind: chosen [items, unavailable ones with a star]".
std::string Shown(const TProductOptionsPanel& panel, int kind) {
  const TOptionList& list = panel.List(kind);
  std::string text = list.ChosenText() + " [";
  for (size_t i = 0; i < list.Items().size(); ++i) {
    if (i > 0) text += " ";
    text += list.Items()[i].Key + (list.Items()[i].Unavailable ? "*" : "");
  }
  return text + "]";
}

// Finds an item by its key. A value that is not listed fails the test without stopping it, and the
// caller gets kNone.
int IndexOf(const TOptionList& list, const std::string& value) {
  for (size_t i = 0; i < list.Items().size(); ++i)
    if (list.Items()[i].Key == value) return static_cast<int>(i);
  ADD_FAILURE() << value << " is not listed";
  return TOptionList::kNone;
}

// Albums of four (a double cover and spreads "NE", "EE", "EN": 1 + 2 + 1 editable pages).
class ProductOptionsPanelTest : public albumtest::AlbumTest {
 protected:
  // Builds the product from the specs and binds a new panel to it and the album. The album gets
  // four editable pages whatever count the chosen variant names; a second call on the same
  // document would append four more.
  TProductOptionsPanel& Panel(const std::vector<VariantSpec>& specs, int chosen = 0,
                              bool savedProject = false) {
    product_.Variants.clear();
    for (const VariantSpec& spec : specs) product_.Variants.push_back(Variant(spec));
    // Chosen is a copy, so a later change to an entry of Variants does not reach it.
    product_.Chosen = product_.Variants[chosen];
    albumtest::AddPages(Document(), {"DC", "NE", "EE", "EN"});
    panel_ = std::make_unique<TProductOptionsPanel>(product_, messages_, progress_);
    panel_->ProjectName = "Viaje";
    panel_->OnTitle = [this](const std::string& name, const std::string& product) {
      titles_.push_back(name + product);
    };
    panel_->Bind(&Document(), savedProject);
    return *panel_;
  }
  // Acts as a user does: first picks the item in the list, then tells the panel which list
  // changed, so that Change() finds the new choice there.
  void Choose(int kind, const std::string& value) {
    panel_->List(kind).Choose(IndexOf(panel_->List(kind), value));
    panel_->Change(kind, true);
  }
  // One undo step on the album.
  void Edit() {
    auto frame = std::make_unique<album::TBitmapShape>();
    // The reference is taken before the move, because the pointer is empty once the page owns the
    // shape.
    engine::TdtpShape& shape = *frame;
    Document().GetPage(2)->AddShape(std::move(frame));
    Document().BeginUndo("Mover");
    shape.SetDocLeft(11);
    Document().EndUndo();
    ASSERT_GT(Document().GetUndoCount(), 0);
  }

  // The panel works on the product, the messages and the progress declared here, so they come
  // before panel_ and outlive it.
  TProductSelection product_;
  editortest::TRecordingMessages messages_;
  editortest::TRecordingProgress progress_;
  std::unique_ptr<TProductOptionsPanel> panel_;
  std::vector<std::string> titles_;
};

// With 21 % VAT these cost 12,10, 9,68, 14,52 and 18,15. Six pages come just with a hard cover and
// gloss, and the eight-page variant is hidden, which the tests of withdrawn values and saved
// projects rely on.
const std::vector<VariantSpec> kFourSix = {
    {4, "Dura", "Mate"},
    {4, "Blanda", "Mate", 80000},
    {6, "Dura", "Brillo", 120000},
    {8, "Dura", "Mate", 150000, false},
};

// Places start at (8, 8), 209 apart across and 33 down, and a column is filled before the next one
// starts. The fifth kind offered goes to the third column, at 8 + 2 * 209 = 426.
TEST_F(ProductOptionsPanelTest, TheOfferedSectionsFillTwoRowsColumnByColumn) {
  struct Case {
    const char* name;
    std::array<bool, 8> kinds;  // dimensions, then the seven
    std::vector<std::pair<int, platform::TPoint>> places;
  };
  const Case cases[] = {
      {"pages and covers", {false, true, true}, {{okPages, {8, 8}}, {okCover, {8, 41}}}},
      {"a third kind starts the second column",
       {false, true, true, false, true},
       {{okPages, {8, 8}}, {okCover, {8, 41}}, {okColour, {217, 8}}}},
      {"the dimensions' flag places nothing", {true, false, false, true}, {{okFinish, {8, 8}}}},
      {"all seven",
       {false, true, true, true, true, true, true, true},
       {{0, {8, 8}},
        {1, {8, 41}},
        {2, {217, 8}},
        {3, {217, 41}},
        {4, {426, 8}},
        {5, {426, 41}},
        {6, {635, 8}}}},
  };
  for (const Case& c : cases) {
    TProductVariant variant;
    variant.VisibleKinds = c.kinds;
    const auto places = TProductOptionsPanel::LayoutOptionPanels(variant);
    // Kinds that a case does not list stay empty here, so the loop also checks that a kind not
    // offered gets no place.
    std::array<std::optional<platform::TPoint>, 7> expected;
    for (const auto& [kind, point] : c.places) expected[kind] = point;
    for (int kind = 0; kind < 7; ++kind)
      EXPECT_EQ(places[kind], expected[kind]) << c.name << ", kind " << kind;
  }
}

// A page narrower than the two rows' columns (the editor's side pane) takes more rows, so that
// no panel lies past its right edge.
TEST_F(ProductOptionsPanelTest, ANarrowPageStacksTheSectionsInAsManyRowsAsKeepThemInside) {
  struct Case {
    const char* name;
    int width;
    std::array<bool, 8> kinds;             // dimensions, then the seven
    std::vector<platform::TPoint> places;  // of the offered kinds, in kind order
  };
  const std::array<bool, 8> all = {false, true, true, true, true, true, true, true};
  // The columns are (width - 8) / 209 rounded down, but at least one; the rows are as few as hold
  // the panels, but at least two. For seven kinds, 843 gives 3 columns and 3 rows, 844 gives 4
  // columns and 2 rows.
  const Case cases[] = {
      {"three kinds on the side pane", 280, {false, true, true, true}, {{8, 8}, {8, 41}, {8, 74}}},
      {"all seven on the side pane",
       280,
       all,
       {{8, 8}, {8, 41}, {8, 74}, {8, 107}, {8, 140}, {8, 173}, {8, 206}}},
      {"a page narrower than one panel still shows one column",
       100,
       {false, true, true, true},
       {{8, 8}, {8, 41}, {8, 74}}},
      {"two columns",
       426,
       all,
       {{8, 8}, {8, 41}, {8, 74}, {8, 107}, {217, 8}, {217, 41}, {217, 74}}},
      {"one pixel short of four columns",
       843,
       all,
       {{8, 8}, {8, 41}, {8, 74}, {217, 8}, {217, 41}, {217, 74}, {426, 8}}},
      {"four columns keep two rows",
       844,
       all,
       {{8, 8}, {8, 41}, {217, 8}, {217, 41}, {426, 8}, {426, 41}, {635, 8}}},
      {"two kinds keep their two rows on the side pane",
       280,
       {false, true, true},
       {{8, 8}, {8, 41}}},
  };
  for (const Case& c : cases) {
    TProductVariant variant;
    variant.VisibleKinds = c.kinds;
    const auto places = TProductOptionsPanel::LayoutOptionPanels(variant, c.width);
    std::vector<platform::TPoint> shown;
    for (const auto& place : places)
      if (place) shown.push_back(*place);
    EXPECT_EQ(shown, c.places) << c.name;
  }
}

// A change starts from the variants with the new value, and each further list narrows them; items
// that no remaining variant has get a star. Blanda leaves just the second variant, so even Dura
// gets one, although 4 Dura Mate exists.
TEST_F(ProductOptionsPanelTest, EachChoiceCarriesRoundTheSevenLists) {
  Panel(kFourSix);
  // A starred item can still be chosen: 6 is starred under Blanda, and taking it moves the cover
  // to Dura and the finish to Brillo, the one visible variant with six pages.
  struct Step {
    const char* name;
    int kind;
    const char* value;
    const char* pages;
    const char* covers;
    const char* finish;
    int variant;  // the chosen one afterwards
  };
  // The list that changed is refilled last, against the six choices it fixed itself.
  const Step steps[] = {
      {"bound to the first variant", -1, "", "4 [4 6]", "Dura [Dura Blanda]", "Mate [Mate Brillo*]",
       0},
      {"soft covers keep four pages", okCover, "Blanda", "4 [4 6*]", "Blanda [Dura* Blanda]",
       "Mate [Mate Brillo*]", 1},
      {"six pages take the hard cover and gloss", okPages, "6", "6 [4* 6]", "Dura [Dura Blanda*]",
       "Brillo [Mate* Brillo]", 2},
      {"matt goes back to four pages", okFinish, "Mate", "4 [4 6*]", "Dura [Dura Blanda]",
       "Mate [Mate Brillo*]", 0},
  };
  // The last step goes from six pages to four, which asks first; a no would put the lists back to
  // six pages.
  messages_.Answer = true;
  for (const Step& s : steps) {
    if (s.kind >= 0) Choose(s.kind, s.value);
    EXPECT_EQ(Shown(*panel_, okPages), s.pages) << s.name;
    EXPECT_EQ(Shown(*panel_, okCover), s.covers) << s.name;
    EXPECT_EQ(Shown(*panel_, okFinish), s.finish) << s.name;
    EXPECT_EQ(product_.Chosen.Description, product_.Variants[s.variant].Description) << s.name;
  }
}

TEST_F(ProductOptionsPanelTest, ASingleValueShowsAsALabel) {
  TProductOptionsPanel& panel = Panel(kFourSix);
  EXPECT_FALSE(panel.ShowsLabel(okPages));
  EXPECT_TRUE(panel.ShowsLabel(foundation::okColour)) << "every variant has the same colour";
}

TEST_F(ProductOptionsPanelTest, FewerPagesAskAndANoRestoresEveryList) {
  Panel(kFourSix, 2);
  // The album already has four pages, so the question below comes from the variants' counts, 6
  // against 4, and not from the pages in the album.
  ASSERT_EQ(Document().GetEditablePageCount(), 4) << "the album as bound, before any change";
  Edit();
  const std::string price = panel_->PriceText();
  messages_.Answer = false;
  Choose(okFinish, "Mate");
  EXPECT_EQ(messages_.Confirmations,
            std::vector<std::string>{TProductOptionsPanel::kFewerPagesQuestion});
  EXPECT_EQ(product_.Chosen.Description, product_.Variants[2].Description);
  // The lists are restored as binding fills them: pages come first, when nothing has narrowed the
  // variants yet, so 4 has no star.
  EXPECT_EQ(Shown(*panel_, okPages), "6 [4 6]");
  EXPECT_EQ(Shown(*panel_, okFinish), "Brillo [Mate* Brillo]");
  EXPECT_EQ(panel_->PriceText(), price);
  EXPECT_GT(Document().GetUndoCount(), 0);
  EXPECT_TRUE(titles_.empty());
}

TEST_F(ProductOptionsPanelTest, AYesRemovesTheSurplusPagesAndClearsTheUndoHistory) {
  Panel(kFourSix, 2);
  // Brings the album up to the variant's six pages, so that the change to four has two to remove.
  // Edit() comes afterwards, because a new page count clears the undo history.
  panel_->ApplyPageCount(6);
  ASSERT_EQ(Document().GetEditablePageCount(), 6);
  Edit();
  messages_.Answer = true;
  Choose(okFinish, "Mate");
  EXPECT_EQ(messages_.Confirmations.size(), 1u);
  EXPECT_EQ(product_.Chosen.Description, product_.Variants[0].Description);
  EXPECT_EQ(Document().GetEditablePageCount(), 4);
  EXPECT_EQ(Document().GetUndoCount(), 0);
  EXPECT_TRUE(Document().UndoEnabled()) << "undo is on again";
  EXPECT_EQ(progress_.Title, TProductOptionsPanel::kWaitTitle);
  EXPECT_EQ(progress_.Max, 2);
  EXPECT_FALSE(progress_.Shown) << "the progress window was hidden before";
  EXPECT_EQ(titles_, std::vector<std::string>{" Viaje    [Album 4 Dura Mate]"});
}

TEST_F(ProductOptionsPanelTest, MorePagesAreAddedWithoutAQuestion) {
  Panel(kFourSix);
  Edit();
  Choose(okPages, "6");
  EXPECT_TRUE(messages_.Confirmations.empty());
  EXPECT_EQ(Document().GetEditablePageCount(), 6);
  EXPECT_EQ(Document().GetUndoCount(), 0);
}

TEST_F(ProductOptionsPanelTest, TheSamePageCountChangesPriceAndTitleButNoPage) {
  Panel(kFourSix);
  ASSERT_EQ(panel_->PriceText(), "12,10 €");
  const int pages = Document().GetPageCount();
  Choose(okCover, "Blanda");
  EXPECT_EQ(panel_->PriceText(), "9,68 €");
  EXPECT_EQ(titles_, std::vector<std::string>{" Viaje    [Album 4 Blanda Mate]"});
  EXPECT_EQ(Document().GetPageCount(), pages);
  EXPECT_TRUE(messages_.Confirmations.empty());
}

TEST_F(ProductOptionsPanelTest, AHalfUnitShowsItsLeadingZeroOnlyAfterAPageChange) {
  const std::vector<VariantSpec> halves = {
      {4, "Dura", "Mate", 5000}, {6, "Dura", "Mate", 5000}, {6, "Blanda", "Mate", 5000}};
  Panel(halves);
  // Variant() sets 21 %, so VAT is cleared both in the list and in the chosen copy; 5000 is then
  // exactly half a euro.
  for (auto& variant : product_.Variants) variant.VatPercent = 0;
  product_.Chosen.VatPercent = 0;
  // A change of the page count writes the price with the leading zero; a change of another option
  // writes it without.
  Choose(okPages, "6");
  EXPECT_EQ(panel_->PriceText(), "0,50 €") << "after the pages";
  Choose(okCover, "Blanda");
  EXPECT_EQ(panel_->PriceText(), ",50 €") << "after another option";
}

TEST_F(ProductOptionsPanelTest, ASavedProjectListsTheValuesOfHiddenVariants) {
  struct Case {
    const char* name;
    bool savedProject;
    const char* pages;
  };
  const Case cases[] = {
      {"a new album: visible variants only", false, "4 [4 6*]"},
      {"a saved project: every variant", true, "8 [4* 6* 8]"},
  };
  for (const Case& c : cases) {
    // Panel() appends its pages, so each case needs a new document.
    NewDocument();
    messages_.Messages.clear();
    Panel(kFourSix, 3, c.savedProject);
    // Chooses the shown count again, so that the pages list is the one refilled last. Taking one
    // character is enough because the counts here have one digit.
    Choose(okPages, Shown(*panel_, okPages).substr(0, 1));
    EXPECT_EQ(Shown(*panel_, okPages), c.pages) << c.name;
    EXPECT_EQ(messages_.Messages.empty(), c.savedProject) << c.name;
  }
}

TEST_F(ProductOptionsPanelTest, AWithdrawnValueIsToldAndReplacedByTheFirstItem) {
  // A new album does not list the hidden eight pages, so the panel falls back to 4. Dura and Mate
  // are still offered by visible variants, so just one message comes.
  Panel(kFourSix, 3);
  EXPECT_EQ(messages_.Messages,
            std::vector<std::string>{TProductOptionsPanel::MissingValueText(okPages)});
  EXPECT_EQ(Shown(*panel_, okPages), "4 [4 6]");
}

TEST_F(ProductOptionsPanelTest, NoMatchingVariantKeepsVariantAlbumAndPrice) {
  // Every variant withdrawn: a new album lists nothing, so no choice can match.
  Panel({{6, "Dura", "Mate", 100000, false}, {8, "Dura", "Mate", 120000, false}});
  const int pages = Document().GetEditablePageCount();
  const std::string price = panel_->PriceText();
  // Calls Change() directly, since Choose() would look for an item in an empty list and fail the
  // test.
  panel_->Change(okPages, true);
  EXPECT_TRUE(panel_->Mismatch());
  EXPECT_EQ(product_.Chosen.Pages, 6);
  EXPECT_EQ(Document().GetEditablePageCount(), pages);
  EXPECT_EQ(panel_->PriceText(), price);
  EXPECT_TRUE(messages_.Confirmations.empty());
  EXPECT_TRUE(titles_.empty());
}

TEST_F(ProductOptionsPanelTest, TheOthersCaptionIsTheVariantsOwn) {
  std::vector<VariantSpec> specs = kFourSix;
  Panel(specs);
  EXPECT_EQ(panel_->OthersCaption(), TProductOptionsPanel::kOthersTitle);
  product_.Variants[0].OthersCaption = "Estuche";
  // The general title stands in while the variant has no caption; the new caption is read after
  // its variant is selected.
  panel_->SelectVariant(product_.Variants[0]);
  EXPECT_EQ(panel_->OthersCaption(), "Estuche");
}

}  // namespace
}  // namespace editor
