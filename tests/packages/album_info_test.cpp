/*
 * Tests how ReadAlbumInfo fills a TAlbumInfo from a plain definition, a zip package and the two
 * tail-directory archives, and how TXmlPullParser splits the text underneath. The fixture writes
 * each input into a temporary folder, with a name whose extension fits its kind. Most container
 * tests reuse one definition and one set of expected values, so a difference points to the
 * container and not to the XML.
 */
#include "packages/album_info.h"

#include <gtest/gtest.h>

#include "../foundation/installation_fixture.h"
#include "archive_writer.h"
#include "packages/package.h"
#include "packages/tail_directory_archive.h"
#include "packages/xml_pull_parser.h"
#include "packages/zip_archive.h"
#include "platform/number_text.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using packagestest::BuildArchive;
using testsupport::WriteFileBytes;

// Puts the awkward cases into one text: info nested below header, blanks around a value, an
// entity, a Latin-1 byte and both forms of an empty element. It has 18 lines, within the 26 that
// are read.
constexpr const char* kDefinition =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
    "<album version=\"3\">\r\n"
    "  <pages><page n=\"1\"/></pages>\r\n"
    "  <header>\r\n"
    "    <info>\r\n"
    "      <prod> P100 </prod>\r\n"
    "      <collection>Bodas &amp; m\xE1s</collection>\r\n"
    "      <extendedcover>2</extendedcover>\r\n"
    "      <producer>LAB</producer>\r\n"
    "      <distrib>D7</distrib>\r\n"
    "      <client>C9</client>\r\n"
    "      <version>5.1</version>\r\n"
    "      <externalip></externalip>\r\n"
    "      <schema_name/>\r\n"
    "      <idjob>J42</idjob>\r\n"
    "    </info>\r\n"
    "  </header>\r\n"
    "</album>\r\n";

// The blanks around P100 are gone, &amp; is decoded, and the single byte E1 has become UTF-8.
void ExpectFullInfo(const TAlbumInfo& info) {
  EXPECT_EQ(info.Prod, "P100");
  EXPECT_EQ(info.Collection, "Bodas & más");
  EXPECT_EQ(info.ExtendedCover, 2);
  EXPECT_EQ(info.Producer, "LAB");
  EXPECT_EQ(info.Distrib, "D7");
  EXPECT_EQ(info.Client, "C9");
  EXPECT_EQ(info.Version, "5.1");
  EXPECT_EQ(info.ExternalIp, "");
  EXPECT_EQ(info.SchemaName, "");
  EXPECT_EQ(info.JobId, "J42");
}

class AlbumInfo : public ::testing::Test {
 protected:
  // A second call with the same name replaces the file, so a test can read several texts in turn.
  fs::path Plain(const std::string& text, const std::string& name = "album.def") {
    const fs::path file = dir_.path() / name;
    WriteFileBytes(file, text);
    return file;
  }
  // A zip of the given entries under the package password, written by libzip.
  fs::path Zip(const std::string& name,
               const std::vector<std::pair<std::string, std::string>>& entries,
               const std::string& password) {
    const fs::path file = dir_.path() / name;
    TZipArchive zip(file, TZipArchive::omCreateOrModify);
    zip.SetPassword(password);
    int n = 0;
    for (const auto& [entryName, data] : entries) {
      // Each entry gets a source file of its own, as libzip may read the sources only when the
      // archive is closed.
      const fs::path source = dir_.path() / ("src" + std::to_string(n++));
      WriteFileBytes(source, data);
      zip.AddFile(entryName, source, true);
    }
    // libzip writes the archive on closing, so this must come before anyone reads the file.
    zip.Close();
    return file;
  }
  // "part.zip" is opened for creating or modifying, so a second call within one test would meet
  // the first call's archive.
  std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries,
                       const std::string& password = "VELQOR_MARK") {
    return testsupport::ReadFileBytes(Zip("part.zip", entries, password));
  }
  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
};

TEST_F(AlbumInfo, PlainDefinitionWithNestedInfo) {
  TAlbumInfo info;
  ReadAlbumInfo(Plain(kDefinition), info);
  ExpectFullInfo(info);
}

TEST_F(AlbumInfo, InfoAfterLine26YieldsNothing) {
  std::string text = "<album>\n";
  for (int i = 0; i < 25; ++i) text += "<page/>\n";
  text += "<info><prod>LATE</prod></info></album>\n";
  TAlbumInfo info;
  info.Prod = "before";
  ReadAlbumInfo(Plain(text), info);
  EXPECT_EQ(info.Prod, "before");
  // Version is reset to "?" even when no header is read, while Prod keeps the caller's value.
  EXPECT_EQ(info.Version, "?");
}

TEST_F(AlbumInfo, ValuesBeforeTheCutStay) {
  // Line 26 ends inside the collection's tag: prod was read, the rest is cut away.
  std::string text = "<album>\r";
  for (int i = 0; i < 23; ++i) text += "<page/>\r\n";
  text += "<info><prod>EARLY</prod>\n<collection\n>C</collection><version>9</version></info>";
  TAlbumInfo info;
  ReadAlbumInfo(Plain(text), info);
  EXPECT_EQ(info.Prod, "EARLY");
  EXPECT_EQ(info.Collection, "");
  EXPECT_EQ(info.Version, "?");
}

TEST_F(AlbumInfo, MissingFieldsKeepTheirValues) {
  TAlbumInfo info;
  info.Prod = "keep";
  info.ExtendedCover = 7;
  info.Version = "old";
  // The prod here stands outside info, so it must not replace "keep".
  ReadAlbumInfo(Plain("<a><info><client>X</client></info><prod>outside</prod></a>"), info);
  EXPECT_EQ(info.Client, "X");
  EXPECT_EQ(info.Prod, "keep");
  EXPECT_EQ(info.ExtendedCover, 7);
  EXPECT_EQ(info.Version, "?");
  // A new structure shows the marks left when there is no header: "?" for the schema name and an
  // empty Prod.
  TAlbumInfo none;
  ReadAlbumInfo(Plain("<a><b>no info here</b></a>"), none);
  EXPECT_EQ(none.SchemaName, "?");
  EXPECT_EQ(none.Prod, "");
}

// Whether a header was found at all: a file without one holds no album.
TEST_F(AlbumInfo, TellsWhetherTheFileHasAnInfoHeader) {
  const struct {
    const char* text;
    bool found;
  } cases[] = {{"", false},
               {"root:x:0:0:root:/root:/bin/bash\n", false},
               {"<a><b>no info here</b></a>", false},
               {"<a><info/></a>", true},
               {"<a><info><client>X</client></info></a>", true}};
  // An empty info element counts as found; text that is not XML gives false and no exception.
  for (const auto& c : cases) {
    TAlbumInfo info;
    EXPECT_EQ(ReadAlbumInfo(Plain(c.text), info), c.found) << c.text;
  }
}

TEST_F(AlbumInfo, BadExtendedCoverIsAConversionError) {
  TAlbumInfo info;
  // The conversion error reaches the caller instead of leaving the old cover value in place
  // unnoticed.
  EXPECT_THROW(ReadAlbumInfo(Plain("<info><extendedcover>x</extendedcover></info>"), info),
               platform::EConvertError);
}

TEST_F(AlbumInfo, MissingPlainFileFails) {
  TAlbumInfo info;
  EXPECT_THROW(ReadAlbumInfo(dir_.path() / "absent.def", info), std::runtime_error);
}

TEST_F(AlbumInfo, V2ArchiveAnyCase) {
  // The extension is in capitals, and the definition follows an image, so it has to be found by
  // name and not by position.
  WriteFileBytes(
      dir_.path() / "ALBUM.NVB2",
      BuildArchive({{"p.jpg", "IMA_SRC", "jpeg"}, {"album.def", "", kDefinition}}, false));
  TAlbumInfo info;
  ReadAlbumInfo(dir_.path() / "ALBUM.NVB2", info);
  ExpectFullInfo(info);
}

TEST_F(AlbumInfo, CompiledArchiveReadsTheDefinitionInsideItsZef) {
  // The definition is the second entry and lies in a folder, so neither its position nor its full
  // path can be relied on to find it.
  const std::string zef = ZipBytes({{"fonts.dat", "f"}, {"folder/album.def", kDefinition}});
  const fs::path archive = dir_.path() / "send.nvb3";
  WriteFileBytes(archive, BuildArchive({{"p.jpg", "IMA_SRC", "j"}, {"album.zef", "", zef}}, true));
  TAlbumInfo info;
  ReadAlbumInfo(archive, info);
  ExpectFullInfo(info);
  EXPECT_FALSE(fs::exists(dir_.path() / "send.nvb3.zef"));  // nothing written beside it
}

TEST_F(AlbumInfo, CompiledArchiveZipErrors) {
  const fs::path archive = dir_.path() / "send.nvb3";
  WriteFileBytes(archive, BuildArchive({{"p.jpg", "IMA_SRC", "j"}}, true));  // no ".zef"
  TAlbumInfo info;
  // EXPECT_THROW would check only the type, so the text is compared in a catch. FAIL returns from
  // the test if nothing is thrown.
  try {
    ReadAlbumInfo(archive, info);
    FAIL();
  } catch (const EPackageError& error) {
    EXPECT_STREQ(error.what(), "Error in zip file");
  }
  // Here the ".zef" is present but locked with another password, which must raise the same type of
  // error.
  const std::string wrong = ZipBytes({{"album.def", kDefinition}}, "WRONG");
  WriteFileBytes(archive, BuildArchive({{"album.zef", "", wrong}}, true));
  EXPECT_THROW(ReadAlbumInfo(archive, info), EPackageError);
}

TEST_F(AlbumInfo, ZipPackage) {
  TAlbumInfo info;
  ReadAlbumInfo(Zip("a.nvb", {{"ima_src/x.jpg", "j"}, {"album.def", kDefinition}}, "VELQOR_MARK"),
                info);
  ExpectFullInfo(info);
  // A missing definition and a wrong password give the same text, so callers cannot tell them
  // apart by it.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* password;
    const char* error;
  } cases[] = {
      {"none.nvb", {{"other.def", kDefinition}}, "VELQOR_MARK", "extract album.def failed"},
      {"wrong.nvb", {{"album.def", kDefinition}}, "WRONG", "extract album.def failed"},
  };
  for (const auto& c : cases) {
    try {
      ReadAlbumInfo(Zip(c.name, c.entries, c.password), info);
      // Unlike FAIL this does not return, so the remaining cases still run.
      ADD_FAILURE() << c.name;
    } catch (const EPackageError& error) {
      EXPECT_STREQ(error.what(), c.error) << c.name;
    }
  }
  try {
    // The name ending in ".nvb" makes this a zip package; its content is not tried as a plain
    // definition.
    ReadAlbumInfo(Plain("not a zip", "bad.nvb"), info);
    ADD_FAILURE();
  } catch (const EPackageError& error) {
    EXPECT_STREQ(error.what(), "Error in zip file");
  }
}

TEST(XmlPullParser, PartsOfADocument) {
  // The first attribute holds a '>' inside quotes, which must not end the tag, and the DTD has a
  // bracketed part with tags of its own. In the content, &#65; is A and &#x42; is B, and the
  // blanks at both ends are dropped, leaving "tAB<".
  TXmlPullParser parser(
      "<?xml version='1.0'?><!DOCTYPE a [<!ELEMENT a ANY>]><!-- c --><a x='>' y=\"1\">"
      " t&#65;&#x42;&lt; <b/><![CDATA[<raw>]]></a>");
  const std::vector<std::pair<TXmlPartType, std::string>> expected = {
      {TXmlPartType::ptXmlProlog, "xml"}, {TXmlPartType::ptDtd, ""},
      {TXmlPartType::ptComment, ""},      {TXmlPartType::ptStartTag, "a"},
      {TXmlPartType::ptContent, "tAB<"},  {TXmlPartType::ptEmptyTag, "b"},
      {TXmlPartType::ptCData, "<raw>"},   {TXmlPartType::ptEndTag, "a"}};
  for (const auto& [type, text] : expected) {
    ASSERT_TRUE(parser.Scan());
    EXPECT_EQ(parser.CurPartType(), type);
    // Text and CDATA are compared by content, the other parts by name; the DTD and the comment
    // have an empty name.
    const bool content = type == TXmlPartType::ptContent || type == TXmlPartType::ptCData;
    EXPECT_EQ(content ? parser.CurContent() : parser.CurName(), text);
  }
  EXPECT_FALSE(parser.Scan());
}

TEST(XmlPullParser, GivesUpOnAbsurdNesting) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<a>";
  TXmlPullParser parser(text);
  int parts = 0;
  while (parser.Scan()) ++parts;
  // Each "<a>" is one part and one level, so the count of parts equals the depth at which Scan
  // gives up.
  EXPECT_EQ(parts, TXmlPullParser::kMaxDepth);
  // A new parser is needed because the first is used up. The info element lies beyond the depth
  // limit, so it is not found and info stays as it was.
  TXmlPullParser deep(text + "<info><prod>P</prod></info>");
  TAlbumInfo info;
  EXPECT_FALSE(FindAlbumInfoElement(deep, info));  // no stack overflow
  EXPECT_EQ(info.Prod, "");
}

TEST(XmlPullParser, StopsWhereTheTextBreaks) {
  // Each text has a whole "<a>" and then breaks: in a tag, in a quoted value, in an end tag, in a
  // comment, or with a blank where a name belongs.
  for (const char* text : {"<a><b", "<a><b x='>", "<a></b", "<a><!-- open", "<a>< b>"}) {
    TXmlPullParser parser(text);
    ASSERT_TRUE(parser.Scan()) << text;
    EXPECT_EQ(parser.CurName(), "a");
    EXPECT_FALSE(parser.Scan()) << text;
    // Asked again, Scan must still return false and not resume behind the break.
    EXPECT_FALSE(parser.Scan()) << text;
  }
}

}  // namespace
}  // namespace packages
