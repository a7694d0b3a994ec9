/*
 * Checks the older way of spreading photos over a fixed number of pages, where photos keep their
 * order and the list is not changed. The planner returns one plan per page, with records that
 * point back to the chosen photos, so the photo list must outlive the plans. Page counts are
 * compared as a line of text, then the pointers are walked to prove the order. Cover photos go
 * through a separate function.
 */
#include "editor/composition/plan_pages_old.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "plan_fixture.h"

namespace editor {
namespace {

using test::Describe;
using test::PhotosOf;
using test::PlacedPhotos;

struct OldPlanCase {
  const char* name;
  int photos;
  int pages;
  std::string expected;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const OldPlanCase& c, std::ostream* out) { *out << c.name; }

class PlanPagesOldTest : public ::testing::TestWithParam<OldPlanCase> {};

TEST_P(PlanPagesOldTest, PlacesEveryPhotoInOrder) {
  const OldPlanCase& c = GetParam();
  const TChosenPhotos photos = PhotosOf(std::string(static_cast<size_t>(c.photos), 'p'));
  const TPagePlans plans = PlanPagesOld(photos, c.pages);
  EXPECT_EQ(Describe(plans), c.expected);
  EXPECT_EQ(PlacedPhotos(plans), photos.size());
  // Runs on across the pages, since the counts alone would not notice two photos swapped between
  // them.
  int next = 0;
  for (const auto& plan : plans)
    for (int n = 0; n < plan->GetImapagCount(); ++n)
      EXPECT_EQ(plan->GetImapag(n).Source, photos[next++].get());
}

// The counts of a case add up to its photos: for 23 on 10 pages, eight pages of 2 plus one of 4
// and one of 3.
INSTANTIATE_TEST_SUITE_P(
    Examples, PlanPagesOldTest,
    ::testing::Values(
        // The steps move by one photo at most, so the deficit gathers on one page.
        OldPlanCase{"TwentyThreeOnTen", 23, 10, "2 2 2 4 2 2 2 2 2 3"},
        OldPlanCase{"TwentyFiveOnTen", 25, 10, "2 3 2 3 2 3 2 3 2 3"},
        // Fewer photos than pages: the last pages stay blank.
        OldPlanCase{"SevenOnTen", 7, 10, "1 1 1 1 1 1 1 - - -"},
        OldPlanCase{"ThirtyOneOnFourteen", 31, 14, "2 2 2 2 4 2 2 2 2 2 2 2 2 3"},
        OldPlanCase{"NoPhotos", 0, 3, "- - -"}),
    [](const auto& info) { return std::string(info.param.name); });

// FileName stays empty and Width 0 here, whereas PlanPages fills both in.
TEST(PlanPagesOldRecords, CarryOnlyThePathAndTheTurn) {
  TChosenPhotos photos = PhotosOf("l");
  photos[0]->Rotation = 270;
  const TPagePlans plans = PlanPagesOld(photos, 1);
  const album::Timapag& record = plans[0]->GetImapag(0);
  EXPECT_EQ(record.FileName2, "/photos/0.jpg");
  EXPECT_TRUE(record.FileName.empty());
  EXPECT_EQ(record.Width, 0);
  EXPECT_EQ(record.Rotation, 270);
}

TEST(PlanCoverOld, HoldsEveryCoverPhotoInOnePlan) {
  const TChosenPhotos covers = PhotosOf("lp");
  const TPagePlans plans = PlanCoverOld(covers);
  ASSERT_EQ(plans.size(), 1u);
  EXPECT_EQ(plans[0]->PageIndex(), 0);
  EXPECT_EQ(Describe(plans), "2");
  EXPECT_EQ(plans[0]->GetImapag(1).Source, covers[1].get());
}

}  // namespace
}  // namespace editor
