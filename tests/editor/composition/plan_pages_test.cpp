/*
 * Checks how photos are spread evenly over pages when featured ones need room of their own. A
 * featured portrait takes one page and a featured landscape two, and the other photos share what
 * is left. PlanPages may reorder the list it is given, so tests keep a pointer to the featured
 * photo before the call and look for it afterwards. The plans point into that list, which must
 * outlive them.
 */
#include "editor/composition/plan_pages.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "plan_fixture.h"

namespace editor {
namespace {

using test::Describe;
using test::PhotosOf;
using test::PlacedPhotos;

struct PlanCase {
  const char* name;
  std::string photos;
  int pages;
  // True when the first page is the left half of an opening; false when it stands alone on the
  // right, so that openings begin with the second page.
  bool spread;
  std::string expected;
};

void PrintTo(const PlanCase& c, std::ostream* out) { *out << c.name; }

std::string Portraits(int count) { return std::string(static_cast<size_t>(count), 'p'); }

// Portraits with the photo at position one featured as kind.
std::string WithFeatured(int count, size_t position, char kind) {
  // Replaces a portrait rather than adding a photo: a count of 24 means 23 portraits and one
  // featured.
  std::string photos = Portraits(count);
  photos[position] = kind;
  return photos;
}

class PlanPagesTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanPagesTest, DistributesEveryPhoto) {
  const PlanCase& c = GetParam();
  TChosenPhotos photos = PhotosOf(c.photos);
  const TPagePlans plans = PlanPages(photos, c.pages, c.spread);
  EXPECT_EQ(Describe(plans), c.expected);
  EXPECT_EQ(static_cast<int>(plans.size()), c.pages);
  // Counts distinct photos, so one placed twice while another is left out still fails.
  EXPECT_EQ(PlacedPhotos(plans), photos.size());
}

// In FeaturedLandscapeRightHand the landscape uses two of ten pages, leaving 23 portraits for
// eight, 2.875 each: 3 3 3 3 2 3 3 3. In SinglePageLandscapeFirstPage no page comes before the
// first, so the landscape stays there and the spare page ends up blank at the end.
INSTANTIATE_TEST_SUITE_P(
    Examples, PlanPagesTest,
    ::testing::Values(
        PlanCase{"HalfAverage", Portraits(25), 10, true, "3 2 3 2 3 2 3 2 3 2"},
        // 2.3 in single precision: 5 x 2.3 is exactly 11.5 and the half goes to the even side.
        PlanCase{"SinglePrecision", Portraits(23), 10, true, "2 3 2 2 3 2 2 2 3 2"},
        PlanCase{"WholeAverage", Portraits(20), 10, true, "2 2 2 2 2 2 2 2 2 2"},
        PlanCase{"OnePerPage", Portraits(12), 12, true, "1 1 1 1 1 1 1 1 1 1 1 1"},
        PlanCase{"FeaturedPortrait", WithFeatured(24, 5, 'P'), 10, true, "3 2 F 3 2 3 2 3 2 3"},
        // On a right-hand page it goes to the page before, the facing page stays free.
        PlanCase{"FeaturedLandscapeRightHand", WithFeatured(24, 5, 'L'), 10, true,
                 "F - 3 3 3 3 2 3 3 3"},
        // The first page after a single cover is right-hand, so the second is left-hand.
        PlanCase{"SinglePageLandscapeLeftHand", WithFeatured(10, 2, 'L'), 6, false, "2 F - 3 2 2"},
        PlanCase{"SinglePageLandscapeFirstPage", WithFeatured(7, 0, 'L'), 5, false, "F 2 2 2 -"},
        PlanCase{"SinglePageAlbum", Portraits(9), 4, false, "2 3 2 2"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first two pages take 3 + 2 = 5 photos, so the one at index 5 is due exactly on the third
// page and keeps its place in the list.
TEST(PlanPagesOrder, FeaturedPhotoMovesToWhereItIsPlaced) {
  TChosenPhotos photos = PhotosOf(WithFeatured(24, 5, 'P'));
  const TChosenPhoto* featured = photos[5].get();
  const TPagePlans plans = PlanPages(photos, 10, true);
  EXPECT_EQ(photos[5].get(), featured);
  EXPECT_EQ(plans[2]->GetImapag(0).Source, featured);
  EXPECT_EQ(plans[3]->GetImapag(0).Source, photos[6].get());
}

TEST(PlanPagesOrder, LandscapeTakesTheFirstPageOfTheOpening) {
  TChosenPhotos photos = PhotosOf(WithFeatured(24, 5, 'L'));
  const TChosenPhoto* featured = photos[5].get();
  const TPagePlans plans = PlanPages(photos, 10, true);
  // List order and page order part here: the landscape moves from index 5 to 3, yet it fills page
  // 0, while photos[0] opens page 2.
  EXPECT_EQ(photos[3].get(), featured);
  EXPECT_EQ(plans[0]->GetImapag(0).Source, featured);
  EXPECT_EQ(plans[2]->GetImapag(0).Source, photos[0].get());
}

TEST(PlanPagesRecords, CarryThePhotoAndItsTurn) {
  TChosenPhotos photos = PhotosOf("l");
  photos[0]->Rotation = 90;
  const TPagePlans plans = PlanPages(photos, 1, false);
  const album::Timapag& record = plans[0]->GetImapag(0);
  EXPECT_EQ(record.FileName, "/photos/0.jpg");
  EXPECT_EQ(record.FileName2, "/photos/0.jpg");
  // Width and height stay as they were before the turn; the 90 degrees are only recorded beside
  // them.
  EXPECT_EQ(record.Width, 3000);
  EXPECT_EQ(record.Height, 2000);
  EXPECT_EQ(record.Rotation, 90);
}

// The landscape takes two pages and the portrait one, 2 + 1 = 3. Using up the whole page count is
// already refused, even though no other photo is waiting for a place.
TEST(PlanPagesErrors, FeaturedSlotsFillingThePagesAreRefused) {
  TChosenPhotos photos = PhotosOf("LP");
  EXPECT_THROW(PlanPages(photos, 3, true), TPlanError);
}

}  // namespace
}  // namespace editor
