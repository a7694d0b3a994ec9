/*
 * Checks that GUIDs are written in one braced upper-case form, read back in either case, and newly
 * made as random version 4 values.
 */
#include "platform/guid.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(Guid, TextIsBracedUpperCaseRegistryForm) {
  TGUID g;
  g.D1 = 0xD409A70A;
  g.D2 = 0xCBDB;
  g.D3 = 0x4C17;
  // The first two bytes form the fourth group of the text, 9950, and the other six form the last.
  g.D4 = {0x99, 0x50, 0x91, 0xC6, 0xDB, 0xE2, 0xFE, 0xF1};
  EXPECT_EQ(GuidToString(g), "{D409A70A-CBDB-4C17-9950-91C6DBE2FEF1}");
  TGUID back;
  ASSERT_TRUE(TryStringToGuid("{d409a70a-cbdb-4c17-9950-91c6dbe2fef1}", back));
  EXPECT_EQ(back, g);
}

TEST(Guid, RefusesOtherForms) {
  TGUID g;
  for (const char* bad :
       {"", "D409A70A-CBDB-4C17-9950-91C6DBE2FEF1", "{D409A70A-CBDB-4C17-9950-91C6DBE2FEF}",
        "{D409A70ACCBDB-4C17-9950-91C6DBE2FEF1}", "{G409A70A-CBDB-4C17-9950-91C6DBE2FEF1}"}) {
    EXPECT_FALSE(TryStringToGuid(bad, g)) << bad;
  }
}

TEST(Guid, NewGuidsAreRandomVersion4) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string s = NewGuidString();
    // 32 hex digits, four hyphens and two braces make 38. The ASSERT stops the test before the
    // fixed indexes below could run past a shorter string.
    ASSERT_EQ(s.size(), 38u);
    // Counting the opening brace as 0, index 15 starts the third group and holds the version.
    // Index 20 starts the fourth group, whose top two bits are 10, which leaves 8, 9, A or B.
    EXPECT_EQ(s[15], '4');
    EXPECT_NE(std::string("89AB").find(s[20]), std::string::npos);
    for (char c : s)
      EXPECT_TRUE(c == '{' || c == '}' || c == '-' || std::isdigit(c) || (c >= 'A' && c <= 'F'));
    seen.insert(s);
  }
  EXPECT_EQ(seen.size(), 100u);
}

}  // namespace
}  // namespace platform
