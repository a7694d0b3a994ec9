/*
 * Runs TPackage and TZipArchive on real files and checks the outcome from outside: with the zip,
 * unzip and zipinfo programs, with libzip, and by comparing folder trees. The usual path is to zip
 * the small source tree the fixture writes, extract or change the archive, then look at the files
 * on disk as well as the result code or exception text. Handlers set on the package stay in force
 * for later calls, so where they are set and cleared matters. The failure tests also check what is
 * left behind.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "foundation/installation_fixture.h"
#include "packages/package.h"
#include "packages/zip_archive.h"
#include "platform/contained_path.h"
#include "platform/file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace packages {
namespace {

// Has to equal the password the package code uses, since archives made here by the zip tool are
// opened by TPackage and the other way round.
constexpr const char* kPassword = "VELQOR_MARK";

// Relative path -> content of every file ("/" for folders) below the folder.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    // Folders get an entry of their own so that an empty one missing from a copy makes the two
    // maps differ. The map also removes the iterator's unspecified order from the comparison.
    tree[name] = entry.is_directory() ? "/" : testsupport::ReadFileBytes(entry.path());
  }
  return tree;
}

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  testsupport::WriteFileBytes(file, bytes);
}

int Shell(const std::string& command) {
  // In a chain such as "cd x && zip ..." the redirection belongs to the last command alone. The
  // result is 0 only if the whole chain succeeded.
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// Keeps spaces and dollar signs in a path from being read by the shell. The path itself must hold
// no single quote.
std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// An archive made with libzip directly, with raw (unchecked) names.
void WriteRawZip(const fs::path& file,
                 const std::vector<std::pair<std::string, std::string>>& items) {
  int error = 0;
  // ZIP_TRUNCATE drops what an earlier call wrote, so a loop can reuse one file name for each of
  // its archives.
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, content] : items) {
    // The final 0 leaves the buffer with the caller, and libzip reads it as late as zip_close, so
    // items has to outlive that call.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    // Marked as CP437, a name may hold bytes that are not valid UTF-8, such as the \xe9 of the
    // legacy name test.
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_CP437), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

// Gives each test a fresh tree of four files and one empty folder, 70012 bytes of content in
// total. The installation is declared first, so it exists before the package is built and is
// destroyed after it.
class PackageZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write(Source() / "a.txt", "alpha");
    // The length is given because the text begins with a zero byte; without it the string would be
    // empty.
    Write(Source() / "sub" / "b.bin", std::string("\0\1\2", 3));
    Write(Source() / "sub" / "deep" / "c.txt", std::string(70000, 'c'));
    Write(Source() / "plantilles" / "t.xml", "<t/>");
    fs::create_directories(Source() / "empty");
  }
  fs::path Source() const { return dir_ / "src"; }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
  TPackage package_;
};

// Covers archives that come from elsewhere: the strict unpacking has to create both missing levels
// of out/new and restore the empty folder too.
TEST_F(PackageZipTest, PackageMadeByZipToolUnpacksStrictlyToTheSameTree) {
  const fs::path zip = dir_ / "tool.zip";
  ASSERT_EQ(
      Shell("cd " + Quote(Source()) + " && zip -q -r -0 -P " + kPassword + " " + Quote(zip) + " ."),
      0);
  // Starts at a value other than kZipOk, so the check below shows that Unpack really set it.
  int32_t result = -1;
  package_.Unpack(zip, dir_ / "out" / "new", result);
  EXPECT_EQ(result, kZipOk);
  EXPECT_EQ(Tree(dir_ / "out" / "new"), Tree(Source()));
}

TEST_F(PackageZipTest, ZippedFolderIsStoredEncryptedAndPassesTheZipTool) {
  const fs::path zip = dir_ / "own.zip";
  std::vector<int64_t> percents;
  // PackFolder reports percentages, hence the fixed total of 100. The handler refers to the local
  // percents and must not be called after this test's scope ends.
  package_.OnProgress = [&](uint8_t kind, bool&, int64_t done, int64_t total) {
    EXPECT_EQ(kind, kProgressTransfer);
    EXPECT_EQ(total, 100);
    percents.push_back(done);
  };
  package_.PackFolder(true, zip, true, Source());
  EXPECT_FALSE(percents.empty());
  EXPECT_EQ(Shell("unzip -P " + std::string(kPassword) + " -t " + Quote(zip)), 0);
  // Without this the check above would prove little, because unzip also accepts a password for
  // entries that are not encrypted.
  EXPECT_NE(Shell("unzip -P wrong -t " + Quote(zip)), 0);

  // zipinfo: "B" (upper case: encrypted) and "stor" for every file.
  const fs::path listing = dir_ / "listing.txt";
  // Calls system directly because Shell would append a second redirection, which would win and
  // leave the listing empty.
  ASSERT_EQ(std::system(("zipinfo " + Quote(zip) + " > " + Quote(listing)).c_str()), 0);
  const std::string text = testsupport::ReadFileBytes(listing);
  size_t encryptedStored = 0;
  // Looks at each capital B, since one can also occur in a path. The letter after it, x or l,
  // tells of an extra field or a data descriptor; both are accepted. The four hits are a.txt,
  // b.bin, c.txt and t.xml, while folders must not match.
  for (size_t at = text.find("B"); at != std::string::npos; at = text.find("B", at + 1))
    if (text.compare(at, 7, "Bx stor") == 0 || text.compare(at, 7, "Bl stor") == 0)
      ++encryptedStored;
  EXPECT_EQ(encryptedStored, 4u) << text;

  // Extract reports totals in KiB, 68 for this tree, so a handler that expects 100 is taken off
  // before the archive is read back.
  package_.OnProgress = nullptr;
  int32_t result = -1;
  package_.Unpack(zip, dir_ / "back", result);
  EXPECT_EQ(Tree(dir_ / "back"), Tree(Source()));
}

// Three calls go into one archive: the first creates it, the second replaces a.txt, the third adds
// a file from another folder. Names are relative to the folder being zipped, so extra.txt lands at
// the top, and entries from earlier calls stay.
TEST_F(PackageZipTest, ZipFolderExtendsAnExistingArchiveAndReplacesEntries) {
  const fs::path zip = dir_ / "grow.zip";
  package_.ZipFolder(zip, Source(), true, nullptr);
  Write(Source() / "a.txt", "changed");
  Write(dir_ / "more" / "extra.txt", "x");
  package_.ZipFolder(zip, Source(), true, nullptr);
  package_.ZipFolder(zip, dir_ / "more", true, nullptr);
  int32_t result = -1;
  package_.Unpack(zip, dir_ / "out", result);
  EXPECT_EQ(testsupport::ReadFileBytes(dir_ / "out" / "a.txt"), "changed");
  EXPECT_TRUE(fs::exists(dir_ / "out" / "extra.txt"));
  EXPECT_TRUE(fs::exists(dir_ / "out" / "sub" / "deep" / "c.txt"));
}

TEST_F(PackageZipTest, AnAbortedZipLeavesTheOldArchiveOrNone) {
  const fs::path zip = dir_ / "p.zip";
  package_.ZipFolder(zip, Source(), true, nullptr);
  const std::string before = testsupport::ReadFileBytes(zip);
  // Makes the content differ, so that a run which went through in spite of the abort would not
  // leave the same bytes.
  Write(Source() / "a.txt", "changed");
  package_.OnProgress = [](uint8_t, bool& abort, int64_t, int64_t) { abort = true; };
  EXPECT_THROW(package_.ZipFolder(zip, Source(), true, nullptr), EPackageError);
  EXPECT_EQ(testsupport::ReadFileBytes(zip), before);

  // The aborting handler is still set. Here no older archive exists to keep, so no file may appear
  // under the final name.
  EXPECT_THROW(package_.PackFolder(true, dir_ / "new.zip", true, Source()), EPackageError);
  EXPECT_FALSE(fs::exists(dir_ / "new.zip"));
  // Work files beside an archive have names that begin with a dot, so one left by either aborted
  // run shows up here.
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(PackageZipTest, MaskNamingASubfolderAddsTheFolderAndItsContent) {
  const fs::path zip = dir_ / "masks.zip";
  const std::vector<std::string> masks = {"plantilles", "a.txt"};
  package_.ZipFolder(zip, Source(), false, &masks);
  std::vector<std::string> names;
  for (const TZipEntry& entry : TZipArchive(zip, TZipArchive::omRead).Entries())
    names.push_back(entry.Name);
  // Compared unsorted on purpose: entries follow the order of the masks, with the folder before
  // its content. By name, a.txt would come first.
  EXPECT_EQ(names, (std::vector<std::string>{"plantilles/", "plantilles/t.xml", "a.txt"}));
}

TEST_F(PackageZipTest, ZipFolderOfAMissingFolderNamesIt) {
  try {
    package_.ZipFolder(dir_ / "x.zip", dir_ / "nothing", true, nullptr);
    // Reached only if nothing was thrown; it then ends the test.
    FAIL();
  } catch (const EPackageError& e) {
    EXPECT_EQ(std::string(e.what()),
              "package.zip:" + (dir_ / "nothing").string() + ",directoryexists=FALSE");
  }
}

TEST_F(PackageZipTest, ExtractionMasksFoldersAndResultCodes) {
  const fs::path zip = dir_ / "p.zip";
  package_.ZipFolder(zip, Source(), true, nullptr);
  // The mask matches sub although the case differs, and takes the files of deeper levels along.
  package_.ExtractFolders(zip, dir_ / "f", {"SUB"});
  EXPECT_TRUE(fs::exists(dir_ / "f" / "sub" / "deep" / "c.txt"));
  EXPECT_FALSE(fs::exists(dir_ / "f" / "a.txt"));

  // Nothing matched: success with a remark, no error.
  EXPECT_EQ(package_.Extract(zip, dir_ / "none", "nomatch\\*", true), kZipNothingDone);

  // Existing files are kept.
  Write(dir_ / "keep" / "a.txt", "mine");
  package_.ExtractFiles(zip, dir_ / "keep", {"a.txt"}, {true});
  EXPECT_EQ(testsupport::ReadFileBytes(dir_ / "keep" / "a.txt"), "mine");
}

TEST_F(PackageZipTest, ProgressCountsKibibytesUpToTheTotal) {
  const fs::path zip = dir_ / "p.zip";
  package_.ZipFolder(zip, Source(), true, nullptr);
  // Values that no report would carry, so a handler that was never called fails the checks below.
  int64_t lastDone = -1, lastTotal = -1;
  package_.OnProgress = [&](uint8_t, bool&, int64_t done, int64_t total) {
    lastDone = done;
    lastTotal = total;
  };
  package_.Extract(zip, dir_ / "out", "*", true);
  EXPECT_EQ(package_.TotalSize, 5 + 3 + 70000 + 4);
  EXPECT_EQ(package_.DoneSize, package_.TotalSize);
  // The callback gets whole KiB while the members count bytes: 70012 / 1024 is 68. Done and total
  // are both rounded down, so the last report still shows them equal.
  EXPECT_EQ(lastDone, package_.TotalSize / 1024);
  EXPECT_EQ(lastTotal, package_.TotalSize / 1024);
}

// The last argument of Extract decides how a failure arrives: true throws EPackageError, false
// returns kZipFailed. Both runs use an archive encrypted with a password the package does not
// know.
TEST_F(PackageZipTest, WrongPasswordFailsStrictlyAndOnlyReportsWhenPlain) {
  const fs::path zip = dir_ / "other.zip";
  ASSERT_EQ(Shell("cd " + Quote(Source()) + " && zip -q -r -0 -P other " + Quote(zip) + " ."), 0);
  std::vector<int32_t> messages;
  package_.MessageCallback = [&](int32_t code, const std::string&) { messages.push_back(code); };
  try {
    package_.Extract(zip, dir_ / "strict", "*", true);
    FAIL();
  } catch (const EPackageError& e) {
    const std::string text = e.what();
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    // What follows it depends on the target and on libzip.
    EXPECT_EQ(text.rfind("Error (2) al extraer el fichero \"" + zip.string() + "\" sobre ", 0), 0u);
    // The encryption header's check byte lets one wrong password in 256 through; the CRC
    // refuses it then.
    const bool wrongPassword =
        text.find(" / \r\n10504 / " + std::to_string(ZIP_ER_WRONGPASSWD)) != std::string::npos;
    const bool crcMismatch =
        text.find(" / \r\n10504 / " + std::to_string(ZIP_ER_CRC)) != std::string::npos;
    EXPECT_TRUE(wrongPassword || crcMismatch) << text;
  }
  // Filled by the strict run alone at this point: the callback is told even when the failure is
  // also thrown.
  EXPECT_FALSE(messages.empty());
  EXPECT_EQ(package_.Extract(zip, dir_ / "plain", "*", false), kZipFailed);
  // A failed run must not leave so much as the target folder.
  EXPECT_FALSE(fs::exists(dir_ / "plain"));
  EXPECT_EQ(package_.Extract(dir_ / "missing.zip", dir_.path(), "*", false), kZipFailed);
}

TEST_F(PackageZipTest, EntriesLeavingTheDestinationRefuseTheWholeExtraction) {
  // One name for each way out: a parent step, an absolute path, a drive prefix, and a path that
  // looks inside at first. From t/inner, a/../../evil comes down to t/evil.
  const std::vector<std::string> unsafe = {"../evil", "/abs/evil", "C:evil", "a/../../evil"};
  for (const std::string& name : unsafe) {
    SCOPED_TRACE(name);
    const fs::path zip = dir_ / "bad.zip";
    WriteRawZip(zip, {{"good.txt", "g"}, {name, "bad"}});
    const fs::path target = dir_ / "t" / "inner";
    EXPECT_THROW(package_.Extract(zip, target, "*", true), EPackageError);
    // good.txt comes first in the archive, so an empty target shows that the names are checked
    // before any file is written. The folder itself has to exist, as is_empty throws for a missing
    // path.
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_FALSE(fs::exists(dir_ / "t" / "evil"));
    EXPECT_FALSE(fs::exists(dir_ / "evil"));
    // Unlike a wrong password, such a name is not turned into a result code: it throws even in the
    // plain mode.
    EXPECT_THROW(package_.Extract(zip, target, "*", false), platform::EUnsafePath);
  }
}

TEST_F(PackageZipTest, LinkEntriesAreRefused) {
  fs::create_symlink("/etc/passwd", Source() / "link");
  const fs::path zip = dir_ / "link.zip";
  // With -y zip stores the link itself; without it the content of the link's target would be
  // stored as an ordinary file. The normal files in the same archive must not be extracted either.
  ASSERT_EQ(Shell("cd " + Quote(Source()) + " && zip -q -y -r -0 -P " + kPassword + " " +
                  Quote(zip) + " ."),
            0);
  EXPECT_THROW(package_.Extract(zip, dir_ / "out", "*", true), EPackageError);
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
}

// Byte E9 is é in Windows-1252 but a different character in CP437, the usual reading of a name
// without the UTF-8 flag. On disk it becomes the UTF-8 pair C3 A9. The entry carries no password,
// so plain entries are read as well.
TEST_F(PackageZipTest, LegacyNamesAreDecodedAsWindows1252) {
  const fs::path zip = dir_ / "legacy.zip";
  WriteRawZip(zip, {{"caf\xe9.txt", "c"}});
  int32_t result = -1;
  package_.Unpack(zip, dir_ / "out", result);
  EXPECT_EQ(testsupport::ReadFileBytes(dir_ / "out" / "caf\xc3\xa9.txt"), "c");
}

TEST_F(PackageZipTest, DeleteZipEntries) {
  const fs::path zip = dir_ / "p.zip";
  package_.ZipFolder(zip, Source(), true, nullptr);
  const std::string before = testsupport::ReadFileBytes(zip);
  package_.DeleteZipEntries(zip, {"nothing\\here"});
  // When no name matches, the file must stay the same byte for byte.
  EXPECT_EQ(testsupport::ReadFileBytes(zip), before);

  // Names are given with backslashes and match regardless of case, so SUB\B.BIN removes the stored
  // sub/b.bin.
  package_.DeleteZipEntries(zip, {"SUB\\B.BIN", "a.txt"});
  std::vector<std::string> names;
  for (const TZipEntry& entry : TZipArchive(zip, TZipArchive::omRead).Entries())
    names.push_back(entry.Name);
  EXPECT_EQ(std::count(names.begin(), names.end(), "sub/b.bin"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "a.txt"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "sub/deep/c.txt"), 1);

  std::vector<std::string> all;
  for (const std::string& name : names) {
    std::string stored = name;
    // Brings the stored names into the form the call takes, so that the list covers what is left
    // in the archive.
    std::replace(stored.begin(), stored.end(), '/', '\\');
    all.push_back(stored);
  }
  try {
    // Naming all the remaining entries is an error; the call does not quietly produce an empty
    // archive.
    package_.DeleteZipEntries(zip, all);
    FAIL();
  } catch (const EPackageError& e) {
    EXPECT_STREQ(e.what(), "extractfiles2->Fspecargs.count=0");
  }
}

// The names in the archive's folder other than the archive.
std::vector<std::string> Beside(const fs::path& archive) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(archive.parent_path()))
    if (entry.path() != archive) names.push_back(entry.path().filename().string());
  // Directory order is unspecified; the caller compares with a sorted list.
  std::sort(names.begin(), names.end());
  return names;
}

// Fails the chosen step of putting a changed archive in place.
class TFailingStep : public platform::TFileOps {
 public:
  enum TStep { kOpen, kSync, kRename };
  // Each override throws before reaching the real operation, so the chosen step has no effect at
  // all, while the other two run normally.
  explicit TFailingStep(TStep step) : FStep(step) {}
  int Open(const fs::path& path, int flags, mode_t mode) override {
    if (FStep == kOpen) throw platform::EFileWriteError("open refused", 5);
    return TFileOps::Open(path, flags, mode);
  }
  void Sync(int fd, const fs::path& path) override {
    if (FStep == kSync) throw platform::EFileWriteError("sync refused", 5);
    TFileOps::Sync(fd, path);
  }
  void Rename(const fs::path& from, const fs::path& to) override {
    if (FStep == kRename) throw platform::EFileWriteError("rename refused", 5);
    TFileOps::Rename(from, to);
  }

 private:
  TStep FStep;
};

// A changed archive leaves nothing beside it, also when a step of putting it in place fails (the
// old archive stays whole then); what a killed writer left is removed by the next change, and
// other names stay.
TEST_F(PackageZipTest, ChangingAnArchiveLeavesNoTemporaries) {
  // A folder of its own keeps the fixture's source tree out of the listing that Beside returns.
  const fs::path folder = dir_ / "archives";
  fs::create_directories(folder);
  const fs::path zip = folder / "p.zip";
  package_.ZipFolder(zip, Source(), true, nullptr);
  // The form is a dot, the archive's name, a token and .zipwork, with or without a six-character
  // ending. The names in others each miss it by one trait: no leading dot, another archive, or an
  // ending of four characters.
  const std::vector<std::string> killed = {".p.zip.k3x9a0qz.zipwork",
                                           ".p.zip.k3x9a0qz.zipwork.AbC123"};
  const std::vector<std::string> others = {"p.zip.AbC123", ".q.zip.k3x9a0qz.zipwork",
                                           ".p.zip.k3x9a0qz.zipwork.keep"};
  for (const std::string& name : killed) Write(folder / name, "left by a killed writer");
  for (const std::string& name : others) Write(folder / name, "someone else's");
  std::vector<std::string> expected = others;
  std::sort(expected.begin(), expected.end());

  const std::string before = testsupport::ReadFileBytes(zip);
  for (const auto step : {TFailingStep::kOpen, TFailingStep::kSync, TFailingStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    TZipArchive archive(zip, TZipArchive::omModify);
    // Only marks a change; the writing happens in Close, after the failing operations are
    // installed. Without a change Close would have nothing to put in place.
    archive.Delete(0);
    TFailingStep ops(step);
    // Declared last, so it goes away before the ops object it was given and before the archive.
    platform::TScopedFileOps scoped(ops);
    EXPECT_THROW(archive.Close(), platform::EFileWriteError);
    EXPECT_EQ(testsupport::ReadFileBytes(zip), before);
  }
  // The leftovers in killed are gone by now, although none of the three attempts succeeded.
  EXPECT_EQ(Beside(zip), expected);
  package_.DeleteZipEntries(zip, {"a.txt"});
  EXPECT_NE(testsupport::ReadFileBytes(zip), before);
  EXPECT_EQ(Beside(zip), expected);
}

TEST_F(PackageZipTest, FolderHelpers) {
  // A regular file where a folder is needed makes the creation fail for any user, which missing
  // permissions would not do for root.
  const fs::path blocker = dir_ / "file";
  Write(blocker, "x");
  try {
    TPackage::CreateDir(blocker / "sub", false);
    FAIL();
  } catch (const EPackageError& e) {
    const std::string prefix =
        "No se puede crear el directorio \"" + (blocker / "sub").string() + "\":";
    EXPECT_EQ(std::string(e.what()).rfind(prefix, 0), 0u);
    // Some reason has to follow the prefix; its wording comes from the system and is not fixed
    // here.
    EXPECT_GT(std::string(e.what()).size(), prefix.size());
  }
  TPackage::CreateDir(dir_ / "made" / "deep", false);
  Write(dir_ / "made" / "deep" / "f", "x");
  // With true, an existing folder is emptied, subfolders included, but kept.
  TPackage::CreateDir(dir_ / "made", true);
  EXPECT_TRUE(fs::is_empty(dir_ / "made"));
  TPackage::DeleteDir(dir_ / "made");
  EXPECT_FALSE(fs::exists(dir_ / "made"));

  int32_t result = 0;
  try {
    package_.Unpack(dir_ / "none.zip", dir_ / "u", result);
    FAIL();
  } catch (const EPackageError& e) {
    EXPECT_EQ(std::string(e.what()),
              "tpackage.unpack:no existe el fichero \"" + (dir_ / "none.zip").string() + "\"");
  }
  TPackage::DeleteExistingFile(blocker);
  EXPECT_FALSE(fs::exists(blocker));
  // Dereferencing the pointer gives a string that a non-const reference can bind to, and it lives
  // until the end of the statement.
  EXPECT_THROW(TPackage().Pack(dir_.path(), dir_.path(), true, *std::make_unique<std::string>()),
               EPackageError);
  // Whatever the names say, the separator these helpers remove and add here is the forward slash.
  EXPECT_EQ(PackageExcludeBackslash("/a/b/").string(), "/a/b");
  EXPECT_EQ(PackageIncludeBackslash("/a/b").string(), "/a/b/");
  EXPECT_FALSE(GetComputerNameText().empty());
}

}  // namespace
}  // namespace packages
