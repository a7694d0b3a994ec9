/*
 * Checks how the modification date is taken from a PDF's bytes without a full parser. The lookup
 * goes from the trailer's /Info reference to the object it names and returns the /ModDate text
 * there undecoded as a date. Input that breaks this chain at some point gives an empty text.
 */
#include "shell/manual/pdf_mod_date.h"

#include <gtest/gtest.h>

#include "manual_lab.h"

namespace shell {
namespace {

TEST(PdfModDateTest, TheDateTextIsReadAsTheFileWritesIt) {
  struct Case {
    const char* name;
    std::string pdf;
    std::string date;
  };
  // A trailer naming object 4 as the information, shared by the cases that write that object by
  // hand.
  const std::string info = "trailer\n<< /Size 5 /Root 1 0 R /Info 4 0 R >>\n%%EOF\n";
  // Strings are decoded before comparison: hexadecimal 44 3A 32 reads "D:2", and the octal escape
  // \101 is 65, "A". Where a file was updated, the last definition counts, and so does the last
  // trailer: one case moves /Info from object 4 to object 9. In the broken reference the "0 R" is
  // absent after the 4.
  const Case cases[] = {
      {"a literal string", SmallPdf("D:20240131120000+01'00'"), "D:20240131120000+01'00'"},
      {"no date", SmallPdf(""), ""},
      {"a hexadecimal string",
       "%PDF-1.4\n4 0 obj\n<< /ModDate <443A32303234303130313030303030305A> >>\nendobj\n" + info,
       "D:20240101000000Z"},
      {"escapes and nested parentheses",
       "%PDF-1.4\n4 0 obj\n<</ModDate(D:2024\\(x\\) \\101(b))>>\nendobj\n" + info,
       "D:2024(x) A(b)"},
      {"a name that only begins like it",
       "%PDF-1.4\n4 0 obj\n<< /ModDateX (no) /ModDate (yes) >>\nendobj\n" + info, "yes"},
      {"an incremental update: the last definition",
       SmallPdf("D:20200101000000Z") + "4 0 obj\n<< /ModDate (D:20250202000000Z) >>\nendobj\n" +
           info,
       "D:20250202000000Z"},
      {"an update pointing at another object",
       SmallPdf("D:20200101000000Z") + "9 0 obj\n<< /ModDate (D:20250303000000Z) >>\nendobj\n" +
           "trailer\n<< /Size 10 /Root 1 0 R /Info 9 0 R /Prev 0 >>\n%%EOF\n",
       "D:20250303000000Z"},
      {"no /Info", "%PDF-1.4\ntrailer\n<< /Size 1 >>\n%%EOF\n", ""},
      {"a broken reference", "%PDF-1.4\ntrailer\n<< /Info 4 >>\n", ""},
      {"an unterminated string", "%PDF-1.4\n4 0 obj\n<< /ModDate (D:2024" + info, ""},
      {"not a PDF", "hello", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TPdfModDate::FromBytes(c.pdf), c.date) << c.name;
}

TEST(PdfModDateTest, AFileIsReadAndAMissingOneHasNoDate) {
  testsupport::TempDir folder;
  testsupport::WriteFileBytes(folder / "manual.pdf", SmallPdf("D:20240131120000+01'00'"));
  EXPECT_EQ(TPdfModDate::Read(folder / "manual.pdf"), "D:20240131120000+01'00'");
  // A missing file gives the same empty text as a PDF without a date, so callers need no separate
  // check.
  EXPECT_EQ(TPdfModDate::Read(folder / "missing.pdf"), "");
}

}  // namespace
}  // namespace shell
