// The product options' dependent lists, price, sections, extra covers and picture.
#include "shell/selection/product_options.h"

#include <gtest/gtest.h>

#include "albums.h"
#include "shell/selection/extra_covers.h"
#include "shell_fixture.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using foundation::okCover;
using foundation::okFinish;
using foundation::okPages;

// A missing value is recorded as a non-fatal failure, so the calling test runs on with kNone as
// its index.
int IndexOf(const editor::TOptionList& list, const std::string& value) {
  for (size_t i = 0; i < list.Items().size(); ++i)
    if (list.Items()[i].Key == value) return static_cast<int>(i);
  ADD_FAILURE() << value << " is not listed";
  return editor::TOptionList::kNone;
}

class ProductOptionsTest : public ::testing::Test {
 protected:
  // Replaces album_ and options_, so a reference from an earlier call must not be used after the
  // next one. The distributor matters just to the tests of extra covers.
  TProductOptions& Options(std::vector<VariantSpec> variants, std::string distributor = "2051") {
    album_ = MakeAlbum("ALB", variants, folder_.path());
    TProductOptionsSetup setup;
    setup.DistributorId = std::move(distributor);
    setup.CacheFolder = folder_.path();
    // Records the name and writes no file, so the cache folder holds what the test itself put
    // there.
    setup.FetchPicture = [this](const std::string& name) { fetched_.push_back(name); };
    options_ = std::make_unique<TProductOptions>(*album_, setup);
    options_->FetchCoverPicture = [this](const std::string&, int32_t id) {
      ++pictureFetches_;
      // The text carries the id, which lets a test see that the picture belongs to the cover it
      // chose.
      return "png of " + std::to_string(id);
    };
    return *options_;
  }
  std::string Chosen(int kind) const { return options_->List(kind).ChosenText(); }
  void Choose(int kind, const std::string& value) {
    options_->Choose(kind, IndexOf(options_->List(kind), value));
  }

  // Members are destroyed in reverse order: options_ goes before the album it was built on, and
  // the folder goes last.
  testsupport::TempDir folder_;
  std::unique_ptr<TAlbum> album_;
  std::unique_ptr<TProductOptions> options_;
  std::vector<std::string> fetched_;
  int pictureFetches_ = 0;
};

TEST_F(ProductOptionsTest, AChangeCarriesRoundTheListsKeepingWhatStillFits) {
  TProductOptions& options =
      Options({{20, "Dura", "", 100000}, {20, "Blanda", "", 80000}, {30, "Dura", "", 120000}});
  options.Load();
  EXPECT_EQ(Chosen(okPages), "20");
  EXPECT_EQ(Chosen(okCover), "Dura");
  EXPECT_EQ(options.ChosenVariant(), album_->Variants[0].get());

  // Variants 0 and 2 are both hard covers, so going from 20 to 30 pages can keep Dura and lands on
  // variant 2.
  Choose(okPages, "30");
  EXPECT_EQ(Chosen(okPages), "30");
  EXPECT_EQ(Chosen(okCover), "Dura") << "hard fits 30 pages";
  EXPECT_EQ(album_->ChosenVariant, album_->Variants[2].get());
  const std::vector<foundation::TV>& covers = options.List(okCover).Items();
  ASSERT_EQ(covers.size(), 2u);
  EXPECT_TRUE(covers[1].Unavailable) << "no soft cover of 30 pages; still listed";

  // An entry marked unavailable can still be chosen. The newest choice wins and the other list
  // gives way: Blanda exists as variant 1 alone, so the pages fall back from 30 to 20.
  Choose(okCover, "Blanda");
  EXPECT_EQ(Chosen(okCover), "Blanda");
  EXPECT_EQ(Chosen(okPages), "20") << "soft exists with 20 pages only";
  EXPECT_EQ(album_->ChosenVariant, album_->Variants[1].get());
}

TEST_F(ProductOptionsTest, AListOfOneValueShowsAsALabel) {
  // The variants differ in pages alone, so that list has two values and stays a list, while cover
  // and finish have one value each.
  TProductOptions& options = Options({{20, "Dura", "Mate"}, {40, "Dura", "Mate"}});
  options.Load();
  EXPECT_FALSE(options.ShowsLabel(okPages));
  EXPECT_TRUE(options.ShowsLabel(okCover));
  EXPECT_TRUE(options.ShowsLabel(okFinish));
  EXPECT_EQ(options.List(okFinish).ChosenText(), "Mate");
}

TEST_F(ProductOptionsTest, HiddenVariantsAreNeverListed) {
  // The trailing false hides the 30-page variant, and its page count must not reach the list even
  // as an unavailable entry.
  TProductOptions& options = Options({{20, "Dura"}, {30, "Dura", "", 0, 0, false}});
  options.Load();
  ASSERT_EQ(options.List(okPages).Items().size(), 1u);
  EXPECT_EQ(options.List(okPages).Items()[0].Key, "20");
}

TEST_F(ProductOptionsTest, WithoutAMatchingVariantNothingIsChosen) {
  // The single variant is hidden. It does have a price of 100000, so the empty price text below
  // shows that a hidden variant is not priced either.
  TProductOptions& options = Options({{20, "Dura", "", 100000, 21, false}});
  options.Load();
  EXPECT_EQ(options.ChosenVariant(), nullptr);
  EXPECT_EQ(album_->ChosenVariant, nullptr);
  EXPECT_EQ(options.PriceText(), "");
}

TEST_F(ProductOptionsTest, ThePriceCountsTheExtraCoverAndTheVat) {
  TProductOptions& options = Options({{20, "Dura", "", 100000, 21}}, "MAZEK");
  EXPECT_TRUE(options.ExtraCoversShown());
  // The loader is called with the album's product id. A result of nullopt means that no error
  // occurred.
  EXPECT_EQ(options.LoadExtraCovers([](const std::string& product) {
    EXPECT_EQ(product, "ALB");
    return std::vector<TTapaEx>{{11, "Lino gris", "Tapa de lino", 50000, ""}};
  }),
            std::nullopt);
  options.Load();
  // Prices are stored in ten-thousandths of a euro before VAT: 100000 is 10,00 €, and 21 % on top
  // gives 12,10 €.
  EXPECT_EQ(options.PriceText(), "12,10 €");
  EXPECT_EQ(options.SelectedExtraCover(), nullptr);

  // Entry 0 stands for no extra cover, so entry 1 is the first one loaded. Its 50000 is added
  // before the VAT: 15,00 € times 1.21 is 18,15 €.
  options.ChooseExtraCover(1);
  EXPECT_EQ(options.PriceText(), "18,15 €");
  ASSERT_NE(options.SelectedExtraCover(), nullptr);
  // Choosing a cover does not load its picture; that takes the separate call below, which stores
  // the result in the cover.
  EXPECT_EQ(options.SelectedExtraCover()->Picture, "");
  options.FetchExtraCoverPicture();
  EXPECT_EQ(options.SelectedExtraCover()->Picture, "png of 11");
  // With no cover chosen the fetch must not reach the callback, and on the return to cover 11 the
  // stored picture is reused. The count therefore stays at 1 after three calls.
  options.ChooseExtraCover(0);
  options.FetchExtraCoverPicture();
  options.ChooseExtraCover(1);
  options.FetchExtraCoverPicture();
  EXPECT_EQ(pictureFetches_, 1) << "the picture is fetched on the first choice only";
}

TEST_F(ProductOptionsTest, OnlyTheProfessionalDistributorAsksForExtraCovers) {
  // The distributor must equal MAZEK exactly: a suffix or lower case does not count. The loader is
  // then never called, and the result is still nullopt, as nothing failed.
  for (const char* distributor : {"2051", "MAZEK_2", "mazek"}) {
    TProductOptions& options = Options({{20, "Dura"}}, distributor);
    bool asked = false;
    EXPECT_EQ(options.LoadExtraCovers([&](const std::string&) {
      asked = true;
      return std::vector<TTapaEx>{};
    }),
              std::nullopt);
    EXPECT_FALSE(asked) << distributor;
    EXPECT_FALSE(options.ExtraCoversShown()) << distributor;
  }
}

TEST_F(ProductOptionsTest, AFailingCoverServiceLeavesOnlyNone) {
  TProductOptions& options = Options({{20, "Dura"}}, "MAZEK");
  // The loader's exception does not reach the caller; its text comes back as the error and the
  // list of covers stays empty.
  const auto error = options.LoadExtraCovers(
      [](const std::string&) -> std::vector<TTapaEx> { throw std::runtime_error("sin red"); });
  EXPECT_EQ(error, "sin red");
  EXPECT_TRUE(options.ExtraCovers().empty());
}

TEST_F(ProductOptionsTest, TheSectionsFollowTheAlbumsFlags) {
  TProductOptions& options = Options({{20, "Dura"}});
  // The flag at each index decides the section of the same number, so 0, 1 and 7 are shown.
  album_->VisibleKinds = {true, true, false, false, false, false, false, true};
  album_->Width = 20;
  album_->Height = 29.7f;
  for (int section = 0; section < TProductOptions::kSections; ++section)
    EXPECT_EQ(options.SectionShown(section), section < 2 || section == 7) << section;
  // Sizes are written with a decimal comma and two decimals, even for a whole number.
  EXPECT_EQ(options.WidthText(), "20,00");
  EXPECT_EQ(options.HeightText(), "29,70");
}

TEST_F(ProductOptionsTest, TheTemplateIsAvailableOnceItIsInTheFolder) {
  TProductOptions& options = Options({{20, "Dura"}});
  // The folder is looked at on each call, so the same options object sees the file as soon as it
  // is written. A name that leads out of the folder counts as not available.
  EXPECT_FALSE(options.TemplateAvailable());
  testsupport::WriteFileBytes(folder_ / "ALB.nvt2", "template");
  EXPECT_TRUE(options.TemplateAvailable());
  album_->TemplateFileName = "../outside.nvt2";
  EXPECT_FALSE(options.TemplateAvailable());
}

TEST_F(ProductOptionsTest, ThePictureIsFetchedWhenTheCacheLacksIt) {
  TProductOptions& options = Options({{20, "Dura"}});
  // A missing picture gives an empty path at once and a request for the file name. The caller has
  // to ask again later; the second call finds the file under imgs and makes no further request.
  EXPECT_EQ(options.PicturePath(), fs::path());
  EXPECT_EQ(fetched_, std::vector<std::string>{"ALB.png"});
  fs::create_directories(folder_ / "imgs");
  testsupport::WriteFileBytes(folder_ / "imgs" / "ALB.png", "png");
  EXPECT_EQ(options.PicturePath(), folder_ / "imgs" / "ALB.png");
  EXPECT_EQ(fetched_.size(), 1u) << "a cached picture is not fetched again";
}

TEST_F(ProductOptionsTest, InLocalModeNoPictureIsFetched) {
  // Built by hand because Options() leaves LocalMode at its default. The cache is just as empty as
  // in the test before, so the mode alone prevents the request.
  album_ = MakeAlbum("ALB", {{20, "Dura"}}, folder_.path());
  TProductOptionsSetup setup;
  setup.LocalMode = true;
  setup.CacheFolder = folder_.path();
  setup.FetchPicture = [this](const std::string& name) { fetched_.push_back(name); };
  TProductOptions options(*album_, setup);
  EXPECT_EQ(options.PicturePath(), fs::path());
  EXPECT_TRUE(fetched_.empty());
}

TEST(ExtraCovers, ComeFromTheCatalogueServiceWithTheirPrices) {
  ShellInstallation installation;
  testsupport::LabsimServer lab(installation.Lab());
  const std::vector<TTapaEx> covers =
      TExtraCovers::Fetch(lab.BaseUrl() + "/dbinterface.asmx", "ALB3030");
  ASSERT_EQ(covers.size(), 2u);
  EXPECT_EQ(covers[0].Id, 11);
  EXPECT_EQ(covers[0].Name, "Lino gris");
  EXPECT_EQ(covers[0].Description, "Tapa forrada de lino gris");
  EXPECT_EQ(covers[0].Price, 60000);
  EXPECT_EQ(covers[1].Price, 95000);
  // An unknown product is an empty list and no error, whereas a server that cannot be reached
  // throws.
  EXPECT_TRUE(TExtraCovers::Fetch(lab.BaseUrl() + "/dbinterface.asmx", "NONE").empty());
  EXPECT_THROW(TExtraCovers::Fetch("http://127.0.0.1:1/dbinterface.asmx", "ALB3030"),
               std::exception);
  // The first four bytes of the PNG signature. The hex escape ends before the P, which is no hex
  // digit.
  EXPECT_TRUE(TExtraCovers::FetchPicture(lab.BaseUrl(), 11).starts_with("\x89PNG"));
  EXPECT_THROW(TExtraCovers::FetchPicture(lab.BaseUrl(), 99), std::exception) << "no picture";
}

}  // namespace
}  // namespace shell
