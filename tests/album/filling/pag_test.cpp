/*
 * Checks how a plan counts upright photos from the size and rotation in its records.
 */
#include "album/filling/pag.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace album {
namespace {

std::unique_ptr<Timapag> Record(int width, int height, int rotation) {
  auto record = std::make_unique<Timapag>();
  record->Width = width;
  record->Height = height;
  record->Rotation = rotation;
  return record;
}

TEST(PagePlan, CountsThePhotosThatStandUprightAsShown) {
  TPag plan(4);
  EXPECT_EQ(plan.PageIndex(), 4);
  plan.AddImapag(Record(3000, 2000, 90));
  plan.AddImapag(Record(2000, 3000, 90));
  plan.AddImapag(Record(2000, 3000, 0));
  EXPECT_EQ(plan.GetImapagCount(), 3);
  // The photos show as 2000 x 3000, 3000 x 2000 and 2000 x 3000, so the first and third count.
  EXPECT_EQ(plan.GetPortraitCount(), 2);
  plan.AddImapag(Record(2000, 3000, 180));
  plan.AddImapag(Record(3000, 2000, 270));
  plan.AddImapag(Record(2000, 2000, 90));
  // The half turn stays upright and 270 degrees turns 3000 x 2000 upright, which adds two.
  EXPECT_EQ(plan.GetPortraitCount(), 4) << "a square photo never counts";
  EXPECT_EQ(plan.GetImapag(1).Height, 3000);
  EXPECT_THROW(plan.GetImapag(6), std::out_of_range);
}

TEST(PagePlan, UnmeasuredPhotosAreNeverUpright) {
  TPag plan(0);
  for (int rotation : {0, 90, 180, 270}) plan.AddImapag(Record(0, 0, rotation));
  EXPECT_EQ(plan.GetPortraitCount(), 0);
}

}  // namespace
}  // namespace album
