// The catalogue browser's category buttons, sub-category pagers and product pages.
#include "shell/selection/catalogue_pages.h"

#include <gtest/gtest.h>

#include "albums.h"

namespace shell {
namespace {

using TChoice = TCataloguePages::TChoice;

// The category becomes the caption of a sub-category page, while the type is matched with a
// button's name, so these two strings decide where the product lands. It has one variant, of 20
// pages.
std::unique_ptr<TAlbum> Product(const std::string& name, const std::string& category,
                                const std::string& type, bool discontinued = false) {
  auto album = MakeAlbum(name, {{20, "Dura"}});
  album->Category = category;
  album->ProductType = type;
  album->Discontinued = discontinued;
  return album;
}

std::vector<std::string> Names(const TCataloguePages::TSubCategory& page) {
  std::vector<std::string> names;
  for (const TAlbum* album : page.Albums) names.push_back(album->Name);
  return names;
}

class CataloguePagesTest : public ::testing::Test {
 protected:
  // The buttons come first, as the pages are then handed out to them. The strip is 1000 wide and
  // 40 high, and the address callback numbers its calls from 1 through urls_.
  void Build(const TCategoryList& categories, bool sortByName = false) {
    pages_.BuildCategoryButtons(categories, 1000, 40);
    pages_.BuildCategoryPages(albums_, sortByName,
                              [this] { return "http://s" + std::to_string(++urls_); });
  }
  // LIBRO alone has the first flag set, which makes its pages books. The last entry alone has an
  // address and acts as a link, at button index 2.
  static TCategoryList Categories() {
    return {{"LIBRO", "", true, false, ""},
            {"CALENDARIO", "", false, false, ""},
            {"App", "", false, true, "http://app.example/?x=1"}};
  }

  // The pages refer to these albums by plain pointer, so the list is declared first and outlives
  // pages_.
  TAlbumList albums_;
  TCataloguePages pages_;
  int urls_ = 0;
};

TEST_F(CataloguePagesTest, ButtonsStandSideBySideAndTheStripGrowsWhenTheyDoNotFit) {
  TCategoryList seven;
  for (int i = 0; i < 7; ++i) seven.push_back({"C" + std::to_string(i), "", false, false, ""});
  pages_.BuildCategoryButtons(seven, 1000, 40);
  std::vector<int> lefts;
  for (const auto& button : pages_.Buttons()) {
    lefts.push_back(button.Left);
    EXPECT_EQ(button.Width, 150);
    EXPECT_EQ(button.Height, 38);
    EXPECT_EQ(button.Top, 1);
  }
  // Each button starts 155 after the one before, its width of 150 plus a gap of 5: the seventh is
  // at 1 + 6 * 155 = 931. The height of 38 is the strip's 40 less 1 above and below.
  EXPECT_EQ(lefts, (std::vector<int>{1, 156, 311, 466, 621, 776, 931}));
  EXPECT_TRUE(pages_.StripGrows()) << "931 + 150 is past 1000";

  TCataloguePages wide;
  // The last button ends at 931 + 150 = 1081, which still fits a strip of exactly that width.
  wide.BuildCategoryButtons(seven, 1081, 40);
  EXPECT_FALSE(wide.StripGrows());
}

TEST_F(CataloguePagesTest, CaptionsAreTranslatedAndLinksHaveNoPager) {
  pages_.Translate = [](const std::string& id) { return id == "LIBRO" ? "Libros" : id; };
  Build(Categories());
  EXPECT_EQ(pages_.Buttons()[0].Caption, "Libros");
  EXPECT_EQ(pages_.Buttons()[1].Caption, "CALENDARIO");
  // The link takes a button but no pager, so three buttons have two pagers and a button's index
  // need not be its pager's.
  EXPECT_EQ(pages_.Buttons()[2].Pager, TCataloguePages::kNone);
  EXPECT_EQ(pages_.Pagers().size(), 2u);
}

TEST_F(CataloguePagesTest, ProductsAreSortedByNameWithoutRegardToCase) {
  for (const char* name : {"b", "A", "c"}) albums_.push_back(Product(name, "Álbumes", "LIBRO"));
  // The sorted pass runs first, so the unsorted one also shows that building the pages leaves
  // albums_ in its own order.
  for (bool sort : {true, false}) {
    TCataloguePages pages;
    pages.BuildCategoryButtons(Categories(), 1000, 40);
    pages.BuildCategoryPages(albums_, sort, [] { return std::string(); });
    EXPECT_EQ(Names(pages.Pagers()[0].Pages[0]), sort ? (std::vector<std::string>{"A", "b", "c"})
                                                      : (std::vector<std::string>{"b", "A", "c"}))
        << sort;
  }
}

TEST_F(CataloguePagesTest, GroupsGoToTheButtonOfTheirProductType) {
  // Groups form in the order in which their category first appears, and A2 joins the existing
  // group. Addresses are taken in that same order, s1 for "Álbumes", s2 for "Calendarios" and s3
  // for "Panorámicos", which is why the second book page has s3.
  albums_.push_back(Product("A1", "Álbumes", "LIBRO"));
  albums_.push_back(Product("K1", "Calendarios", "CALENDARIO"));
  albums_.push_back(Product("A2", "Álbumes", "LIBRO"));
  albums_.push_back(Product("P1", "Panorámicos", "LIBRO"));
  albums_.push_back(Product("T1", "Tazas", "TAZA"));
  Build(Categories());
  const auto& books = pages_.Pagers()[0].Pages;
  ASSERT_EQ(books.size(), 2u);
  EXPECT_EQ(books[0].Caption, "Álbumes");
  EXPECT_EQ(Names(books[0]), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_EQ(books[1].Caption, "Panorámicos");
  EXPECT_TRUE(books[0].Book);
  EXPECT_EQ(books[0].ServiceUrl, "http://s1") << "each page takes the next address";
  EXPECT_EQ(books[1].ServiceUrl, "http://s3");
  ASSERT_EQ(pages_.Pagers()[1].Pages.size(), 1u);
  EXPECT_FALSE(pages_.Pagers()[1].Pages[0].Book);
  EXPECT_EQ(urls_, 3) << "the mugs match no button and are dropped";
}

TEST_F(CataloguePagesTest, TheChosenButtonIsDisabledAndItsFirstVisibleSubCategoryFilled) {
  // The first group has only a discontinued product and the second mixes one current with one
  // discontinued. That separates hiding a whole tab from leaving out a single product.
  albums_.push_back(Product("Old", "Antiguos", "LIBRO", true));
  albums_.push_back(Product("A1", "Álbumes", "LIBRO"));
  albums_.push_back(Product("A2", "Álbumes", "LIBRO", true));
  albums_.push_back(Product("K1", "Calendarios", "CALENDARIO"));
  Build(Categories());
  EXPECT_EQ(pages_.SelectedAlbum(), nullptr);
  EXPECT_TRUE(pages_.SelectCategory("LIBRO"));
  EXPECT_FALSE(pages_.Buttons()[0].Enabled);
  EXPECT_TRUE(pages_.Buttons()[1].Enabled);
  const auto& books = pages_.Pagers()[0];
  EXPECT_FALSE(books.Pages[0].TabVisible) << "all its products are discontinued";
  // Index 0 is hidden, so the first tab that can be shown is 1.
  EXPECT_EQ(books.Shown, 1);
  ASSERT_EQ(books.Pages[1].Products.size(), 1u) << "discontinued products get no page";
  EXPECT_EQ(pages_.SelectedAlbum()->Name, "A1");
  ASSERT_NE(pages_.ShownOptions(), nullptr);
  // Showing a product also chooses its first variant.
  EXPECT_EQ(pages_.SelectedAlbum()->ChosenVariant, pages_.SelectedAlbum()->Variants[0].get());

  // An unknown name is refused and the earlier choice stays in place.
  EXPECT_FALSE(pages_.SelectCategory("NADA"));
  EXPECT_EQ(pages_.ChosenButton(), 0);
  pages_.SelectCategory("CALENDARIO");
  EXPECT_TRUE(pages_.Buttons()[0].Enabled);
  EXPECT_FALSE(pages_.Buttons()[1].Enabled);
  EXPECT_EQ(pages_.SelectedAlbum()->Name, "K1");
}

TEST_F(CataloguePagesTest, APagerWithoutVisibleSubCategoriesHasNoActiveProducts) {
  albums_.push_back(Product("Old", "Antiguos", "LIBRO", true));
  Build(Categories());
  // The category's only product is discontinued, so choosing its button by index reports this and
  // selects no album. The link button returns its own result.
  EXPECT_EQ(pages_.SelectCategoryButton(0), TChoice::NoActiveProducts);
  EXPECT_EQ(pages_.SelectedAlbum(), nullptr);
  EXPECT_EQ(pages_.SelectCategoryButton(2), TChoice::Link);
}

TEST_F(CataloguePagesTest, OnlyTheShownSubCategoryHoldsProductPages) {
  albums_.push_back(Product("A1", "Álbumes", "LIBRO"));
  albums_.push_back(Product("A2", "Álbumes", "LIBRO"));
  albums_.push_back(Product("P1", "Panorámicos", "LIBRO"));
  Build(Categories());
  pages_.SelectCategory("LIBRO");
  // This reference is used across the calls below, which fill and empty the pages in place without
  // rebuilding the pager.
  const auto& books = pages_.Pagers()[0].Pages;
  EXPECT_NE(books[0].Products[0].Options, nullptr);
  EXPECT_EQ(books[0].Products[1].Options, nullptr) << "made when first shown";
  pages_.ShowProduct(1);
  EXPECT_EQ(pages_.SelectedAlbum()->Name, "A2");
  EXPECT_NE(books[0].Products[1].Options, nullptr);

  pages_.ShowSubCategory(1);
  // Leaving a sub-category drops its product pages, so the product last shown there, A2, is not
  // remembered on return.
  EXPECT_FALSE(books[0].Filled);
  EXPECT_TRUE(books[0].Products.empty());
  EXPECT_EQ(pages_.SelectedAlbum()->Name, "P1");
  pages_.ShowSubCategory(0);
  EXPECT_EQ(pages_.SelectedAlbum()->Name, "A1") << "refilled from its first product";
}

TEST_F(CataloguePagesTest, TheProfessionalsExtraCoversAreAskedAgainEachTimeAPageShows) {
  albums_.push_back(Product("A1", "Álbumes", "LIBRO"));
  albums_.push_back(Product("A2", "Álbumes", "LIBRO"));
  pages_.Setup.DistributorId = "MAZEK";
  std::vector<std::string> asked;
  // Logs each request and answers with one cover, so the log shows exactly when the covers are
  // fetched.
  pages_.FetchExtraCovers = [&](const std::string& url, const std::string& product) {
    asked.push_back(url + " " + product);
    return std::vector<TTapaEx>{{7, "Piel", "", 20000, ""}};
  };
  std::vector<std::string> errors;
  pages_.OnExtraCoversFailed = [&](const std::string& error) { errors.push_back(error); };
  Build(Categories());
  pages_.SelectCategory("LIBRO");
  // Index 1 gives the only cover fetched, so fetched covers count from 1 here.
  pages_.ShownOptions()->ChooseExtraCover(1);
  ASSERT_NE(pages_.SelectedExtraCover(), nullptr);
  EXPECT_EQ(pages_.SelectedExtraCover()->Name, "Piel");
  pages_.ShowProduct(1);
  pages_.ShowProduct(0);
  EXPECT_EQ(pages_.SelectedExtraCover(), nullptr) << "reloaded: back to none";
  // One request for choosing the category and one for each ShowProduct. Both products use s1
  // because the address belongs to their shared sub-category page.
  EXPECT_EQ(asked, (std::vector<std::string>{"http://s1 A1", "http://s1 A2", "http://s1 A1"}));

  // Replaced after the pages were built, yet used by the next ShowProduct. Its exception does not
  // escape from that call: the text goes to OnExtraCoversFailed.
  pages_.FetchExtraCovers = [](const std::string&, const std::string&) -> std::vector<TTapaEx> {
    throw std::runtime_error("sin red");
  };
  pages_.ShowProduct(1);
  EXPECT_EQ(errors, std::vector<std::string>{"sin red"});
}

}  // namespace
}  // namespace shell
