#include "editor/composition/page_count_offer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "plan_fixture.h"

namespace editor {
namespace {

using test::PhotosOf;

TProductVariant Variant(int pages, const std::string& cover = "Tapa dura") {
  TProductVariant variant;
  variant.Available = true;
  variant.Pages = pages;
  variant.Cover = cover;
  return variant;
}

std::vector<TProductVariant> VariantsOf(const std::vector<int>& pages) {
  std::vector<TProductVariant> variants;
  for (int count : pages) variants.push_back(Variant(count));
  return variants;
}

// The drop-down as a line: each item's page count, the selected one in brackets.
std::string Describe(const TPageCountOffer& offer) {
  std::string line;
  for (size_t n = 0; n < offer.Items.size(); ++n) {
    if (!line.empty()) line += ' ';
    const std::string pages = std::to_string(offer.Items[n]->Pages);
    line += static_cast<int>(n) == offer.BestItem ? "[" + pages + "]" : pages;
  }
  return line;
}

struct OfferCase {
  const char* name;
  std::string photos;
  std::vector<int> pages;
  std::string items;
  std::string message;
};

void PrintTo(const OfferCase& c, std::ostream* out) { *out << c.name; }

class PageCountOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(PageCountOfferTest, OffersTheFittingCounts) {
  const OfferCase& c = GetParam();
  const std::vector<TProductVariant> variants = VariantsOf(c.pages);
  const TPageCountOffer offer =
      OfferPageCounts(variants, Variant(c.pages.front()), PhotosOf(c.photos));
  EXPECT_EQ(Describe(offer), c.items);
  EXPECT_EQ(offer.Message, c.message);
}

const std::string kRange = "Debes seleccionar un mínimo de ";

INSTANTIATE_TEST_SUITE_P(
    Cases, PageCountOfferTest,
    ::testing::Values(
        // One and three photos a page are still offered.
        OfferCase{"RatioWindowEnds", std::string(30, 'p'), {8, 10, 20, 30, 40}, "10 [20] 30", ""},
        // Equally close to two a page: the earlier variant stays.
        OfferCase{"TieKeepsTheEarlier", std::string(30, 'p'), {12, 20}, "[12] 20", ""},
        OfferCase{"TieKeepsTheEarlierReversed", std::string(30, 'p'), {20, 12}, "[20] 12", ""},
        // The kept count is judged on all twelve photos over its six pages (exactly two), so
        // eight pages, 10 / 6 with the featured ones apart, does not replace it.
        OfferCase{"KeptCountJudgedOnAllPhotos", "PPpppppppppp", {6, 8, 10}, "[6] 8 10", ""},
        OfferCase{"NoRatioFits", "pp", {10, 20}, "", kRange + "10 y un máximo de 60 imágenes"},
        // Featured slots come off the pages and the featured photos are added back.
        OfferCase{"NoRatioFitsWithFeatured",
                  "Lpp",
                  {10, 20},
                  "",
                  kRange + "9 y un máximo de 55 imágenes"},
        OfferCase{"FeaturedSlotsTakeEveryPage",
                  "LLp",
                  {4, 3},
                  "",
                  "No se puede realizar un libro con esta selección. Debes desmarcar algunas de "
                  "las imágenes preferidas"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageCountOfferFilter, SkipsHiddenVariantsAndOtherOptionsTheChosenOneHas) {
  std::vector<TProductVariant> variants = {Variant(10), Variant(12, "Tapa blanda"), Variant(14),
                                           Variant(16)};
  variants[2].Available = false;
  TProductVariant chosen = Variant(10);
  chosen.VisibleKinds[2] = true;  // the chosen variant has a cover option
  const TChosenPhotos photos = PhotosOf(std::string(24, 'p'));
  EXPECT_EQ(Describe(OfferPageCounts(variants, chosen, photos)), "[10] 16");
  chosen.VisibleKinds[2] = false;
  EXPECT_EQ(Describe(OfferPageCounts(variants, chosen, photos)), "10 [12] 16");
}

}  // namespace
}  // namespace editor
