/*
 * Pumps the canonical album definition, whole or with one passage edited, through a TPersistXML
 * reader and writer, and compares the bytes written, the exception texts or the getter results.
 * Edited and Renamed build the input, and TPumpFixture gives each test its own source and target
 * file. Tests that drive a writer by hand call NewDocument, BeginDocument, BeginPages and
 * BeginPage in that order, and look at the target only after EndDocument. Tests that drive a
 * reader by hand call Open and Begin before they move to a page, then to a shape.
 */
#include "persist/persist_xml.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "definition_fixture.h"
#include "persist/persist_error.h"
#include "persist_test_support.h"
#include "platform/cp1252.h"
#include "platform/file_ops.h"
#include "platform/number_text.h"

namespace persist {
namespace {

using persisttest::CanonicalDefinition;
using persisttest::TPumpFixture;
using persisttest::WithCrLf;

// The canonical definition with one passage replaced.
std::string Edited(const std::string& from, const std::string& to) {
  std::string text = CanonicalDefinition();
  // Only the first occurrence is replaced, so a passage that repeats needs enough neighbouring
  // text to single it out, as the LogicPages edits do with the page name.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // EXPECT_NE lets the test go on, and replace at npos would throw std::out_of_range, so a missing
  // passage gives the text back unchanged.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The canonical definition with the first element of that name renamed.
std::string Renamed(const std::string& from, const std::string& to) {
  std::string text = Edited("<" + from + ">", "<" + to + ">");
  // The closing tag is searched in the already edited text, because a new name of another length
  // shifts everything behind the opening tag.
  const size_t at = text.find("</" + from + ">");
  // The 3 counts the characters of "</" and ">": for "pages" that is 5 + 3 = 8, the length of
  // "</pages>".
  return text.replace(at, from.size() + 3, "</" + to + ">");
}

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Turns the outcome of one pump in a fresh fixture into a string. Catching std::exception lets
// persistence errors and standard ones be compared the same way, and "no failure" is the mark for
// a pump that returned.
std::string FailureOf(const std::string& text, uint8_t kind = TPersists::kSave) {
  TPumpFixture fixture;
  try {
    fixture.Pump(text, kind);
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return "no failure";
}

// The canonical text has to be a fixed point of a plain save. The other tests lean on this: a
// difference in their output then comes from their own edit.
TEST(PersistXml, ADefinitionPumpedToAFileComesOutByteForByte) {
  TPumpFixture fixture;
  EXPECT_EQ(fixture.Pump(CanonicalDefinition()), CanonicalDefinition());
}

TEST(PersistXml, MalformedFilesAreRefusedWithTheirTexts) {
  struct TCase {
    const char* Name;
    std::string Text;
    // The complete what() text, including the prefixes that outer steps put before the inner
    // message. A bad effect class, for instance, reads "AssignShape error 2:", a line break,
    // "Assigneffects error:" and then the cause.
    std::string Message;
  } const cases[] = {
      {"another root", WithCrLf("<?xml version=\"1.0\"?>\n<album/>\n"), "Root tag = album"},
      {"no pages", Renamed("pages", "paginas"),
       "ERROR, el documento XML está mal formado (falta el tag pages)"},
      {"a page without formes", Renamed("formes", "figuras"),
       "Documento XML mal formado (falta el tag \"formes\")"},
      {"logical pages without a logical page",
       Edited("<LogicPage editable=\"-1\" virtual_cover=\"0\"/>\r\n      </LogicPages>\r\n      "
              "<nom><![CDATA[Portada]]>",
              "</LogicPages>\r\n      <nom><![CDATA[Portada]]>"),
       "documento xml mal formado falta el tag \"LogicPage\""},
      {"a parameter in capitals",
       Edited("<param name=\"deltax\" value=\"2\"/>", "<PARAM name=\"deltax\" value=\"2\"/>"),
       "AssignShape error 2:\r\nAssigneffects error:Documento XML mal formado (falta el tag "
       "\"param\")"},
      {"another element among parameters", Edited("<param name=\"color\"", "<para name=\"color\""),
       "AssignShape error 2:\r\nAssigneffects error:Documento XML mal formado (falta el tag "
       "\"param\")"},
      {"no album name", Edited("<nom><![CDATA[Álbum de verano]]></nom>", ""),
       "Documento XML mal formado (falta el tag \"nom\")"},
      {"an album name without text", Edited("<nom><![CDATA[Álbum de verano]]></nom>", "<nom/>"),
       "Documento XML mal formado (falta el texto de \"nom\")"},
      {"no description", Edited("<desc><![CDATA[Vacaciones & \"amigos\"]]></desc>", ""),
       "Documento XML mal formado (falta el tag \"desc\")"},
      {"no album size",
       Edited("<size width=\"420\" height=\"297\" dpi=\"300\"/>\r\n  <margins", "<margins"),
       "Documento XML mal formado (falta el tag \"size\")"},
      {"no page background", Edited("<fondo filename=\"fondo.jpg\"/>", ""),
       "Documento XML mal formado (falta el tag \"fondo\")"},
      {"a shape without its kind element",
       Edited("<TClipartShape fitxer=\"estrella.emf\" widthSrc=\"100\" heightSrc=\"200\"/>", ""),
       "AssignShape error 4:\r\nDocumento XML mal formado (falta el tag \"TClipartShape\")"},
      {"an unknown effect class", Edited("clase=\"TShadow\"", "clase=\"TNoSuchEffect\""),
       "AssignShape error 2:\r\nAssigneffects error:EXCEPCIÓ a \"TEffect.ClassNameToClass\" la "
       "classe 'TNoSuchEffect' no és un derivat de TdtpEffect, o falta completar el mètode"},
      {"an unreadable required flag", Edited("bl=\"-1\"", "bl=\"si\""),
       "AssignShape error 1:\r\nAssignMemoShape error:'si' is not a valid boolean value"},
      {"a missing bubble anchor", Edited(" anchorx=\"15\"", ""),
       "AssignShape error 3:\r\nAssignBubbleShape error:'' is not a valid floating point value"},
      {"an X that is no number", Edited("x=\"10.5\"", "x=\"diez\""),
       "AssignShape error 2:\r\nSetShapeX error:'diez' is not a valid floating point value"},
      {"no XML at all", "not xml", "no failure"},
  };
  for (const TCase& c : cases) {
    // In this table "no failure" is reversed: the row asks for some exception without fixing its
    // text. The rows with a real message need an exact match.
    if (c.Message == "no failure") {
      EXPECT_NE(FailureOf(c.Text), "no failure") << c.Name;
      continue;
    }
    EXPECT_EQ(FailureOf(c.Text), c.Message) << c.Name;
  }
}

}  // namespace
}  // namespace persist

namespace persist {
namespace {

// Fails the chosen call to the file system, counting every operation.
class TFailingCall : public platform::TFileOps {
 public:
  // failAt is the zero-based number of the call that throws. With -1 no call matches, since the
  // counter starts at 0, and the object merely counts.
  explicit TFailingCall(int failAt) : FFailAt(failAt) {}
  // As in the other overrides, Step runs before the base call, so an operation chosen to fail does
  // nothing on disk.
  int Open(const std::filesystem::path& p, int flags, mode_t mode) override {
    Step();
    return TFileOps::Open(p, flags, mode);
  }
  void Write(int fd, const void* d, size_t n, const std::filesystem::path& p) override {
    Step();
    TFileOps::Write(fd, d, n, p);
  }
  void Sync(int fd, const std::filesystem::path& p) override {
    Step();
    TFileOps::Sync(fd, p);
  }
  void Close(int fd, const std::filesystem::path& p) override {
    Step();
    TFileOps::Close(fd, p);
  }
  void Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
    Step();
    TFileOps::Rename(from, to);
    // Reached only when the real rename has returned, so the flag means that the target already
    // holds the new content.
    FRenamed = true;
  }
  int Calls() const { return FCalls; }
  bool Renamed() const { return FRenamed; }

 private:
  void Step() {
    // The old count is compared and then raised: with FFailAt 2 the third call throws and FCalls
    // is 3 afterwards. Later calls pass again, which leaves the writer able to clean up after the
    // failure.
    if (FCalls++ == FFailAt) throw platform::EFileWriteError("injected failure", ENOSPC);
  }
  int FFailAt;
  int FCalls = 0;
  bool FRenamed = false;
};

// A first transfer counts the file operations of a save. The save is then repeated once for each
// of them, with that one operation failing.
TEST(PersistXml, AFailedSaveLeavesTheOldFileWhicheverCallFails) {
  TPumpFixture fixture;
  testsupport::WriteFileBytes(fixture.Source(), CanonicalDefinition());
  int calls = 0;
  {
    // The inner block ends the life of the counting scope before the loop sets up its failing
    // ones.
    TFailingCall counting(-1);
    platform::TScopedFileOps scope(counting);
    fixture.Reader.Transfer(fixture.Writer, fixture.Reader);
    calls = counting.Calls();
  }
  // With too few operations counted the loop would prove little or nothing, so the test stops
  // here.
  ASSERT_GT(calls, 3);
  for (int failAt = 0; failAt < calls; ++failAt) {
    // The target is put back every round, because a round that fails after the rename leaves the
    // new definition there. This happens before the failing scope exists.
    testsupport::WriteFileBytes(fixture.Target(), "the old file");
    TFailingCall failing(failAt);
    platform::TScopedFileOps scope(failing);
    // The exception is swallowed on purpose: a round is judged by the bytes in the target, not by
    // whether the transfer threw.
    try {
      fixture.Reader.Transfer(fixture.Writer, fixture.Reader);
    } catch (const platform::EFileWriteError&) {
    }
    // Once the new file is in place only the folder's sync is left to fail.
    EXPECT_EQ(testsupport::ReadFileBytes(fixture.Target()),
              failing.Renamed() ? CanonicalDefinition() : "the old file")
        << "call " << failAt;
  }
  // The two expected entries are album.def and copy.def. A leftover from any of the failed rounds
  // would raise the count.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(fixture.Dir().path()))
    ++entries;
  EXPECT_EQ(entries, 2u) << "no temporary file is left";
}

TEST(PersistXml, AGroupIsNeverSharedWithAnotherParent) {
  TPumpFixture fixture;
  TPersistXML& writer = fixture.Writer;
  writer.NewDocument();
  writer.BeginDocument();
  writer.BeginPages();
  bool abort = false;
  // Both pages get a size group. If the writer kept using the group of the first page, the second
  // width would land there and the second pag would have no size of its own.
  for (const char* width : {"100", "200"}) {
    // Without a page class the pag element carries no classe attribute, which the expected text
    // relies on.
    writer.BeginPage(nullptr, abort);
    writer.SetPageWidth(width);
  }
  writer.EndDocument();
  EXPECT_TRUE(Holds(testsupport::ReadFileBytes(fixture.Target()),
                    "<pag>\r\n      <size width=\"100\"/>\r\n    </pag>\r\n    <pag>\r\n      "
                    "<size width=\"200\"/>"));
}

TEST(PersistXml, CountsAndTemplateFactsOfTheListedPages) {
  TPumpFixture fixture;
  testsupport::WriteFileBytes(fixture.Source(), CanonicalDefinition());
  TPersistXML& reader = fixture.Reader;
  reader.Open();
  ASSERT_TRUE(reader.Begin());
  ASSERT_TRUE(reader.FirstPage());
  // These four counts are asked with the reader on the first page, before any shape is chosen.
  EXPECT_EQ(reader.GetCoverPageCount(), 1);
  EXPECT_EQ(reader.GetEditableLogicPageCount(), 1);
  EXPECT_EQ(reader.GetEditablePageCount(), 1);
  EXPECT_EQ(reader.GetVirtualCoverPageCount(), 1);
  TPersistXML::TTemplatePageInfo info;
  reader.GetTemplatePageInfo(info);
  EXPECT_STREQ(info.PageClass->Name, "TTapaSimple");
  EXPECT_EQ(info.Orientation, 0);
  EXPECT_FLOAT_EQ(info.Margin, 4);
  EXPECT_TRUE(info.TemplateShift);
  EXPECT_EQ(info.PhotoCount, 1);
  // The definition does hold a virtual image, but with its disabledprint at 0 it is not counted;
  // the next test switches that on.
  EXPECT_EQ(info.VirtualImageCount, 0);
  ASSERT_TRUE(reader.FirstShape());
  EXPECT_EQ(reader.GetShapeCount(), 2);
  ASSERT_TRUE(reader.NextPage());
  // The same structure is filled again from the page the reader now stands on, so the orientation
  // goes from 0 to 2.
  reader.GetTemplatePageInfo(info);
  EXPECT_STREQ(info.PageClass->Name, "TDoublePage");
  EXPECT_EQ(info.Orientation, 2);
  // The definition has two pages, so a second step forward finds none and answers false instead of
  // throwing.
  EXPECT_FALSE(reader.NextPage());
}

TEST(PersistXml, AVirtualImageCountsWhenOneOfItsParametersIsOn) {
  TPumpFixture fixture;
  testsupport::WriteFileBytes(fixture.Source(), Edited("name=\"disabledprint\" value=\"0\"",
                                                       "name=\"disabledprint\" value=\"-1\""));
  fixture.Reader.Open();
  fixture.Reader.Begin();
  fixture.Reader.FirstPage();
  TPersistXML::TTemplatePageInfo info;
  fixture.Reader.GetTemplatePageInfo(info);
  EXPECT_EQ(info.VirtualImageCount, 1);
}

TEST(PersistXml, AnIso88591DefinitionIsWrittenBackAsUtf8) {
  std::string latin = Edited("encoding=\"UTF-8\"", "encoding=\"ISO-8859-1\"");
  // Converted after the declaration was edited, so declaration and bytes agree. Windows-1252 and
  // ISO-8859-1 share the codes of accented letters such as Á, one byte each.
  latin = platform::Utf8ToCp1252(latin);
  TPumpFixture fixture;
  // The expected text is the canonical one, so the encoding declaration has to return to UTF-8
  // along with the letters.
  EXPECT_EQ(fixture.Pump(latin), CanonicalDefinition());
}

}  // namespace
}  // namespace persist

namespace persist {
namespace {

// Reading refuses a LogicPages element without a LogicPage. The writer therefore has to leave the
// whole group out for such a page, or its own output could not be opened again.
TEST(PersistXml, APageWithoutLogicalPagesIsWrittenSoThatItReadsBack) {
  const std::string source = Edited(
      "      <LogicPages>\r\n        <LogicPage editable=\"-1\" virtual_cover=\"0\"/>\r\n"
      "      </LogicPages>\r\n      <nom><![CDATA[Portada]]>",
      "      <nom><![CDATA[Portada]]>");
  TPumpFixture fixture;
  const std::string once = fixture.Pump(source);
  EXPECT_EQ(once, source);
  TPumpFixture again;
  EXPECT_EQ(again.Pump(once), source);
}

}  // namespace
}  // namespace persist

namespace persist {
namespace {

TEST(PersistXml, GettersBeforeTheirWalkAreRefused) {
  TPumpFixture fixture;
  testsupport::WriteFileBytes(fixture.Source(), CanonicalDefinition());
  TPersistXML& reader = fixture.Reader;
  reader.Open();
  reader.Begin();
  // Only EPersistError is turned into text; another exception type leaves the lambda and fails the
  // test.
  const auto failure = [](auto getter) {
    try {
      getter();
    } catch (const EPersistError& error) {
      return std::string(error.what());
    }
    return std::string("no failure");
  };
  // Begin alone chooses no page, so page getters and the step to the first shape are both refused
  // with the message about "pag".
  EXPECT_EQ(failure([&] { reader.GetPageName(); }),
            "Abans has de posarte sobre un element amb el tag \"pag\" (findXXXXPage)");
  EXPECT_EQ(failure([&] { reader.FirstShape(); }),
            "Abans has de posarte sobre un element amb el tag \"pag\" (findXXXXPage)");
  ASSERT_TRUE(reader.FirstPage());
  EXPECT_EQ(failure([&] { reader.GetShapeX(); }),
            "Abans has de posarte sobre un element amb el tag \"elem\" (findXXXXShape)");
  ASSERT_TRUE(reader.FirstShape());
  // A shape is chosen here, yet the call is still refused: the first shape is the background, and
  // this getter does not accept it.
  EXPECT_EQ(failure([&] { reader.GetImageFile(); }),
            "Abans has de posarte sobre un element amb el tag \"elem\" (findXXXXShape)");
  EXPECT_EQ(failure([&] { reader.FirstEffectParam(); }),
            "Abans has de posarte sobre un element amb el tag \"efecte\" (findXXXXEffects)");
  EXPECT_FALSE(reader.FirstEffect()) << "the background has no effects";
}

TEST(PersistXml, TheEditableCountIsKeptDuringAWalk) {
  TPumpFixture fixture;
  testsupport::WriteFileBytes(fixture.Source(), CanonicalDefinition());
  TPersistXML& reader = fixture.Reader;
  reader.Open();
  reader.Begin();
  reader.FirstPage();
  EXPECT_EQ(reader.GetEditableLogicPageCount(), 1);
  reader.NextPage();
  // The reader has moved on to the second page, and the answer must not change with it.
  EXPECT_EQ(reader.GetEditableLogicPageCount(), 1);
}

TEST(PersistXml, ATemplatesGeometryGoesIntoTheCurrentPage) {
  TPumpFixture fixture;
  testsupport::WriteFileBytes(fixture.Source(), CanonicalDefinition());
  TPersistXML& writer = fixture.Writer;
  writer.NewDocument();
  writer.BeginDocument();
  writer.BeginPages();
  bool abort = false;
  writer.BeginPage(nullptr, abort);
  fixture.Reader.Open();
  fixture.Reader.Begin();
  // The reader has been begun but not moved to a page, while the writer already has one open; size
  // and margins land in that pag element.
  fixture.Reader.TransferPageGeometry(writer, fixture.Reader);
  writer.EndDocument();
  EXPECT_TRUE(
      Holds(testsupport::ReadFileBytes(fixture.Target()),
            "<pag>\r\n      <size width=\"210\" height=\"297\"/>\r\n      <margins "
            "margeEsq=\"3\" margeDret=\"4\" margeSup=\"2\" margeInf=\"1\"/>\r\n    </pag>"));
}

}  // namespace
}  // namespace persist
