/*
 * Checks reading, changing and saving INI files down to their exact bytes. Fixture tests start
 * from one awkward hand-written file, and the others build small files of their own. Reads match
 * names without case and let the first duplicate win, while writes must leave untouched entries as
 * they were. By default a write reaches the disk at once; in buffered mode it waits for
 * UpdateFile. Later tests cover mixed encodings, refused values, several objects on one path, and
 * failures that must not cost the user the old contents.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Written by hand: mixed case, duplicates, comments, quotes, blanks, CRLF and Windows-1252.
const std::string kHandWritten =
    "; installation settings\r\n"
    "[IDS]\r\n"
    "idProd = 12\r\n"
    "IP=  10.0.0.1  \r\n"
    "ip=duplicate loses\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Mixed=\"a'\r\n"
    "Empty=\r\n"
    "; a comment inside\r\n"
    "Ciudad=M\xE1laga\r\n"
    "Flag=-3\r\n"
    "Off=0\r\n"
    "Word=true\r\n"
    "Hex=$1F\r\n"
    "Pi=3,25\r\n"
    "Pt=0.5\r\n"
    "\r\n"
    "[lite]\r\n"
    "ON=1\r\n"
    "[ids]\r\n"
    "Later=hidden by the first section\r\n"
    "\r\n"
    "[Empty Section]\r\n";

// GoogleTest builds a new fixture for each TEST_F, so a test that changes or erases entries starts
// from a fresh copy and cannot affect the others.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(FPath, kHandWritten); }
  // Must stay declared before FPath, whose initialiser uses it, because members are initialised in
  // order of declaration.
  testsupport::TempDir FDir;
  std::filesystem::path FPath = FDir / "connect.cfg";
};

TEST_F(IniFileTest, ReadsAsTheWindowsProfileFunctions) {
  const TIniFile ini(FPath);
  struct Case {
    const char* section;
    const char* key;
    const char* value;  // "<default>" when the default comes back
  };
  // Blanks around a value are trimmed before its quotes come off, so those inside the quotes of
  // Quoted survive. Quotes go only as a matching pair, which leaves Half and Mixed as written.
  // Later stands under a second [ids], and lookups use only the first section of a name.
  const Case cases[] = {
      {"IDS", "idProd", "12"},
      {"ids", "IDPROD", "12"},
      {" IDS ", " idProd ", "12"},
      {"IDS", "IP", "10.0.0.1"},
      {"IDS", "Quoted", "  spaced  "},
      {"IDS", "Single", "x"},
      {"IDS", "Half", "\"open"},
      {"IDS", "Mixed", "\"a'"},
      {"IDS", "Empty", ""},
      {"IDS", "Ciudad", "Málaga"},
      {"IDS", "Later", "<default>"},
      {"IDS", "; a comment inside", "<default>"},
      {"LITE", "on", "1"},
      {"IDS", "missing", "<default>"},
      {"missing", "IP", "<default>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.value)
        << "[" << c.section << "] " << c.key;
  }
}

TEST_F(IniFileTest, ReadsNumbersAndBooleans) {
  const TIniFile ini(FPath);
  EXPECT_EQ(ini.ReadInteger("IDS", "idProd", 0), 12);
  EXPECT_EQ(ini.ReadInteger("IDS", "Hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("IDS", "IP", -1), -1);
  // A boolean is read as an integer, and a value other than zero, here -3, counts as true.
  EXPECT_TRUE(ini.ReadBool("IDS", "Flag", false));
  EXPECT_FALSE(ini.ReadBool("IDS", "Off", true));
  EXPECT_TRUE(ini.ReadBool("IDS", "Word", true));  // no integer: the default
  EXPECT_FALSE(ini.ReadBool("IDS", "Word", false));
  EXPECT_TRUE(ini.ReadBool("IDS", "missing", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("IDS", "Pi", 0), 3.25);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("IDS", "Pt", 0), 0.5);
  // The key exists, but its empty value is no number, so the default is used.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("IDS", "Empty", 7), 7);
}

TEST_F(IniFileTest, ListsSectionsAndKeys) {
  const TIniFile ini(FPath);
  // The second [ids] is not listed again, and in the next check the duplicate ip appears once,
  // under its first spelling.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"IDS", "lite", "Empty Section"}));
  EXPECT_EQ(ini.ReadSection("ids"),
            (std::vector<std::string>{"idProd", "IP", "Quoted", "Single", "Half", "Mixed", "Empty",
                                      "Ciudad", "Flag", "Off", "Word", "Hex", "Pi", "Pt"}));
  const auto values = ini.ReadSectionValues("LITE");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], (std::pair<std::string, std::string>{"ON", "1"}));
  EXPECT_TRUE(ini.SectionExists("Lite"));
  EXPECT_FALSE(ini.SectionExists("Empty Section"));  // no keys
  EXPECT_FALSE(ini.SectionExists("none"));
  EXPECT_TRUE(ini.ValueExists("IDS", "empty"));
  EXPECT_FALSE(ini.ValueExists("IDS", "Later"));
}

TEST_F(IniFileTest, UpdatesInPlaceKeepingEverythingElse) {
  TIniFile ini(FPath);
  ini.WriteString("ids", "IP", "192.168.1.5");  // first of the duplicates, spelling kept
  ini.WriteInteger("IDS", "idDiST", 77);        // new key: end of the section, before the gap
  ini.WriteBool("Lite", "ON", false);
  ini.WriteString("New", "Name", "Peña");  // new section: end of the file
  ini.WriteFloat("New", "Scale", 2.5);
  // Only the changed IP line loses its extra blanks; "idProd = 12" keeps its own. The literal for
  // Peña is split after \xF1 because a hex escape takes in the hex digits that follow, and "a" is
  // one.
  const std::string expected =
      "; installation settings\r\n"
      "[IDS]\r\n"
      "idProd = 12\r\n"
      "IP=192.168.1.5\r\n"
      "ip=duplicate loses\r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Single='x'\r\n"
      "Half=\"open\r\n"
      "Mixed=\"a'\r\n"
      "Empty=\r\n"
      "; a comment inside\r\n"
      "Ciudad=M\xE1laga\r\n"
      "Flag=-3\r\n"
      "Off=0\r\n"
      "Word=true\r\n"
      "Hex=$1F\r\n"
      "Pi=3,25\r\n"
      "Pt=0.5\r\n"
      "idDiST=77\r\n"
      "\r\n"
      "[lite]\r\n"
      "ON=0\r\n"
      "[ids]\r\n"
      "Later=hidden by the first section\r\n"
      "\r\n"
      "[Empty Section]\r\n"
      "\r\n"
      "[New]\r\n"
      "Name=Pe\xF1"
      "a\r\n"
      "Scale=2.5\r\n";
  EXPECT_EQ(ReadFileBytes(FPath), expected);
  const TIniFile again(FPath);
  EXPECT_EQ(again.ReadString("NEW", "NAME", ""), "Peña");
  EXPECT_EQ(again.ReadInteger("ids", "IDDIST", 0), 77);
}

TEST_F(IniFileTest, ErasesSectionsAndKeysWithTheirDuplicates) {
  TIniFile ini(FPath);
  // Both IP lines have to go; if only the first went, "duplicate loses" would become the value.
  ini.DeleteKey("IDS", "ip");
  EXPECT_FALSE(ini.ValueExists("IDS", "IP"));
  // Both blocks named IDS are removed for the same reason: otherwise the second would come to
  // light and Later would be found.
  ini.EraseSection("IDS");
  EXPECT_FALSE(ini.SectionExists("ids"));
  EXPECT_EQ(ini.ReadString("IDS", "Later", "gone"), "gone");
  EXPECT_EQ(ReadFileBytes(FPath),
            "; installation settings\r\n"
            "[lite]\r\n"
            "ON=1\r\n"
            "[Empty Section]\r\n");
}

TEST(IniFile, MissingFileGivesDefaultsAndIsCreatedOnWrite) {
  testsupport::TempDir dir;
  const auto path = dir / "user.data";
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("A", "b", "def"), "def");
  EXPECT_TRUE(ini.ReadSections().empty());
  // Reading alone must not create the file.
  EXPECT_FALSE(std::filesystem::exists(path));
  ini.WriteBool("A", "b", true);
  EXPECT_EQ(ReadFileBytes(path), "[A]\r\nb=1\r\n");
}

TEST(IniFile, ReadsUtf8AndLfFilesAndKeepsABom) {
  testsupport::TempDir dir;
  const auto path = dir / "style.txt";
  // City is stored as UTF-8 and Old as Windows-1252 in the same file, so one encoding chosen for
  // the whole file would misread one of them.
  WriteFileBytes(path,
                 "[S]\nCity=M\xC3\xA1laga\nOld=Pe\xF1"
                 "a\n");
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "City", ""), "Málaga");
  EXPECT_EQ(ini.ReadString("S", "Old", ""), "Peña");
  ini.WriteString("S", "Old", "Ñu");
  // Saving turns the line ends into CRLF. City keeps its UTF-8 bytes because it was not changed,
  // while the new value is written in Windows-1252, where Ñ is D1.
  EXPECT_EQ(ReadFileBytes(path), "[S]\r\nCity=M\xC3\xA1laga\r\nOld=\xD1u\r\n");

  WriteFileBytes(path, "\xEF\xBB\xBF[S]\r\nA=1\r\n");
  TIniFile bom(path);
  // Ω has no place in Windows-1252, but the byte order mark makes the file UTF-8, so here it can
  // be stored.
  bom.WriteString("S", "B", "Ω");
  EXPECT_EQ(ReadFileBytes(path), "\xEF\xBB\xBF[S]\r\nA=1\r\nB=\xCE\xA9\r\n");
}

TEST(IniFile, RefusesWhatTheFileCannotHold) {
  testsupport::TempDir dir;
  const auto path = dir / "x.ini";
  TIniFile ini(path);
  EXPECT_THROW(ini.WriteString("S", "Ω", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", "k", "日本"), EIniFileError);
  // A line break would start a new entry. In the checks below, "]" would end the section header
  // early, "=" would split the key, and a leading ";" would turn the line into a comment.
  EXPECT_THROW(ini.WriteString("S", "k", "two\r\nlines"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S]", "k", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", "a=b", "v"), EIniFileError);
  EXPECT_THROW(ini.WriteString("S", ";k", "v"), EIniFileError);
  // The refusals come before anything is saved, so no empty file is left behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(IniFile, WriteThroughSeesOtherWritersAndBufferedWaitsForUpdateFile) {
  testsupport::TempDir dir;
  const auto path = dir / "MRU.dat";
  // Both objects open the path before it exists, so neither can rely on what it loaded at the
  // start.
  TIniFile a(path), b(path);
  a.WriteString("IMG", "0", "first");
  b.WriteString("IMG", "1", "second");  // b reads a's change before writing
  // Reading has to notice b's write too, although a has written nothing since.
  EXPECT_EQ(a.ReadString("IMG", "1", ""), "second");
  EXPECT_EQ(TIniFile(path).ReadSection("IMG"), (std::vector<std::string>{"0", "1"}));

  TIniFile buffered(path, TIniFile::TUpdateMode::Buffered);
  buffered.WriteString("IMG", "2", "third");
  // A separate object reads what is on disk, where the buffered change has not arrived yet.
  EXPECT_FALSE(TIniFile(path).ValueExists("IMG", "2"));
  buffered.UpdateFile();
  EXPECT_TRUE(TIniFile(path).ValueExists("IMG", "2"));
}

TEST(IniFile, AnUnreadableFileIsAnErrorNotAnEmptyFile) {
  testsupport::TempDir dir;
  // If this counted as an empty file, the next write could replace settings that merely could not
  // be read.
  std::filesystem::create_directory(dir / "user.data");  // exists, cannot be read as a file
  EXPECT_THROW(TIniFile(dir / "user.data"), EIniFileError);
}

TEST(IniFile, ExactMatchKeepsKeysThatDifferOnlyInCase) {
  testsupport::TempDir dir;
  const auto path = dir / "Session.ini";
  TIniFile ini(path, TIniFile::TUpdateMode::Buffered, TIniFile::TNameMatch::Exact);
  ini.WriteString("FILES", "/home/u/Foto.jpg", "{A}.jpg");
  ini.WriteString("FILES", "/home/u/foto.jpg", "{B}.jpg");
  ini.UpdateFile();
  const TIniFile again(path, TIniFile::TUpdateMode::Buffered, TIniFile::TNameMatch::Exact);
  EXPECT_EQ(again.ReadString("FILES", "/home/u/Foto.jpg", ""), "{A}.jpg");
  EXPECT_EQ(again.ReadString("FILES", "/home/u/foto.jpg", ""), "{B}.jpg");
  EXPECT_EQ(again.ReadString("files", "/home/u/foto.jpg", "none"), "none");
  // With the default matching the same two lines are duplicates of one key, so only one is listed.
  EXPECT_EQ(TIniFile(path).ReadSection("FILES").size(), 1u);
}

TEST(IniFile, FailedSaveKeepsTheOldFile) {
  // Only Write is replaced, so the failure strikes while the new contents are being written.
  class TFailingWrite : public TFileOps {
    void Write(int, const void*, size_t, const std::filesystem::path&) override {
      throw EFileWriteError("disk full");
    }
  };
  testsupport::TempDir dir;
  const auto path = dir / "connect.cfg";
  WriteFileBytes(path, "[IDS]\r\nidDiST=1\r\n");
  TIniFile ini(path);
  // Declared before the scope object that is given it, so it is destroyed after it.
  TFailingWrite ops;
  TScopedFileOps scoped(ops);
  EXPECT_THROW(ini.WriteInteger("IDS", "idDiST", 2), EFileWriteError);
  // The old bytes are still complete, so saving must not empty the existing file before the new
  // contents are written.
  EXPECT_EQ(ReadFileBytes(path), "[IDS]\r\nidDiST=1\r\n");
}

}  // namespace
}  // namespace platform
