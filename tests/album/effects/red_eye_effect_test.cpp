/*
 * Checks the text form of a list of red-eye regions and the data object that holds such a list. A
 * record is four fractions followed by two integers, separated by # and closed by @, whereas the
 * region in memory starts with the integers. Text assigned to the data object's property goes
 * through the same record form and adds to the regions it already has.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album/effects/red_eye_data.h"
#include "album/effects/red_eye_effect.h"

namespace album {
namespace {

TEST(RedEyeList, TextHoldsThreeDecimalsAndThePoint) {
  EXPECT_EQ(RedEyeListText({{12, 7, 0.12f, 0.34f, 0.05f, 0.04f}}), "0.120#0.340#0.050#0.040#12#7@");
  EXPECT_EQ(RedEyeListText({}), "");
}

TEST(RedEyeList, WrittenAndParsedBackGivesTheSameRegions) {
  // These fractions are exact both in three decimals and as floats, so the parsed list can be
  // compared for equality.
  const TRedEyeList regions = {{12, 7, 0.125f, 0.5f, 0.25f, 0.75f}, {-3, 2000000, 0, 1, 0.5f, 0}};
  TRedEyeList parsed;
  ParseRedEyeList(RedEyeListText(regions), parsed);
  EXPECT_EQ(parsed, regions);
}

struct TParseCase {
  const char* Name;
  const char* Text;
  TRedEyeList Expected;
};

TEST(RedEyeList, ParsingNeverRaises) {
  // A record counts once its @ is reached; an unfinished one is dropped. A field that lacks its
  // own separator reads as 0, which is why the 0.25 before an early @ is lost.
  const std::vector<TParseCase> cases = {
      {"commas", "0,500#0,500#0,100#0,100#3#4@", {{3, 4, 0.5f, 0.5f, 0.1f, 0.1f}}},
      {"last record without its @",
       "0.5#0.5#0.1#0.1#3#4@0.2#0.2#0.1#0.1#1#1",
       {{3, 4, 0.5f, 0.5f, 0.1f, 0.1f}}},
      {"unreadable numbers", "x#0.5#y#0.1#z#w@", {{0, 0, 0, 0.5f, 0, 0.1f}}},
      {"fields without their #", "0.5#0.25@", {{0, 0, 0.5f, 0, 0, 0}}},
      {"empty record", "@", {{0, 0, 0, 0, 0, 0}}},
      {"no record", "0.5#0.5", {}},
  };
  for (const TParseCase& c : cases) {
    TRedEyeList parsed;
    ParseRedEyeList(c.Text, parsed);
    EXPECT_EQ(parsed, c.Expected) << c.Name;
  }
}

TEST(RedEyeData, WritingTheTextAppendsRegions) {
  TRedEyeData data;
  // The property name is matched regardless of case.
  data.SetProperty("redeyestr", "0.1#0.1#0.1#0.1#1#2@");
  data.SetProperty("RedEyeStr", "0.2#0.2#0.2#0.2#3#4@");
  ASSERT_EQ(data.Regions().size(), 2u);
  EXPECT_EQ(data.Regions()[1].Y(), 4);
}

TEST(RedEyeData, CopiesKeepEveryFieldAndNoEarlierRegion) {
  TRedEyeData source;
  // 0.12345 and 0.0004 would become 0.123 and 0.000 in the text form, so equality shows that the
  // copy does not lose digits that way.
  source.Regions() = {{1, 2, 0.12345f, 0.2f, 0.0004f, 0.9999f}};
  TRedEyeData target;
  target.Regions() = {{9, 9, 0.5f, 0.5f, 0.5f, 0.5f}, {8, 8, 0.5f, 0.5f, 0.5f, 0.5f}};
  target.Assign(source);
  EXPECT_EQ(target.Regions(), source.Regions());
  EXPECT_TRUE(target.Equals(source));

  // Y alone differs, 3 instead of 2.
  target.Regions()[0] = {1, 3, 0.12345f, 0.2f, 0.0004f, 0.9999f};
  EXPECT_FALSE(target.Equals(source));
  target.Regions().push_back(source.Regions()[0]);
  EXPECT_FALSE(target.Equals(source));
}

}  // namespace
}  // namespace album
