// Undo-journal values: fields, escapes and conversions.
#include "album/document/journal_value.h"
#include "album/document/album_error.h"
#include "album/document/journal_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/number_text.h"

namespace album {
namespace {

// Writes fields to text, reads the text into a second value and compares. The percent sign must be
// escaped as well as the separator: a literal "%40" is stored as "%2540", otherwise it would read
// back as "@". Three empty fields become "@@" and still count as three.
TEST(JournalValue, FieldsSurviveTheirSeparatorAndEscapes) {
  const std::vector<std::vector<std::string>> cases = {
      {"/photos/me@home.jpg", "-1", "0"},
      {"100%.jpg", "%40", "%25@%"},
      {"", "", ""},
      {"plain"},
  };
  for (const auto& fields : cases) {
    TJournalValue value;
    for (const std::string& field : fields) value.Add(field);
    const TJournalValue read(value.Text());
    ASSERT_EQ(read.Count(), fields.size()) << value.Text();
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(read.Field(i), fields[i]) << value.Text();
  }
  EXPECT_EQ(TJournalValue().Add("a@b").Add("c%").Text(), "a%40b@c%25");
}

TEST(JournalValue, NumbersAndBooleansReadBack) {
  // True is written as -1 and false as 0, so a boolean field looks like a number in the text.
  // Reading also accepts the word "True", but "yes" raises.
  const TJournalValue value(
      TJournalValue().AddBool(true).AddBool(false).AddInt(-7).AddFloat(1.25).Text());
  EXPECT_EQ(value.Text(), "-1@0@-7@1.25");
  EXPECT_TRUE(value.Bool(0));
  EXPECT_FALSE(value.Bool(1));
  EXPECT_EQ(value.Int(2), -7);
  EXPECT_DOUBLE_EQ(value.Float(3), 1.25);
  EXPECT_TRUE(TJournalValue("True").Bool(0));
}

// Reading past the end gives an empty string instead of an error, and the conversions then fail on
// that empty text.
TEST(JournalValue, AMissingFieldIsEmptyAndItsConversionRaises) {
  const TJournalValue value("1");
  EXPECT_EQ(value.Field(3), "");
  EXPECT_THROW(value.Int(1), platform::EConvertError);
  EXPECT_THROW(value.Float(1), platform::EConvertError);
  EXPECT_THROW(value.Bool(1), platform::EConvertError);
  EXPECT_THROW(TJournalValue("yes").Bool(0), platform::EConvertError);
}

TEST(JournalValue, PageAndBackgroundFieldsEscapeAlike) {
  // A swap entry: the second photo's folder holds "@", and must not shift the later fields.
  const std::vector<std::string> fields = {"0", "/a/x.jpg", "0", "0", "1", "/b@c/y.jpg", "0", "-1"};
  // The free functions use the same escapes as TJournalValue. Splitting takes the number of fields
  // the caller needs, and eight fields do not satisfy a request for nine.
  const std::string value = JoinJournalFields(fields);
  EXPECT_EQ(value, "0@/a/x.jpg@0@0@1@/b%40c/y.jpg@0@-1");
  EXPECT_EQ(SplitJournalFields(value, 8), fields);
  EXPECT_THROW(SplitJournalFields(value, 9), EAlbumError);
}

}  // namespace
}  // namespace album
