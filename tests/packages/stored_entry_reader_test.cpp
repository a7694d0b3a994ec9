/*
 * Packs the same three files with several producers and checks that TStoredEntryReader returns
 * their bytes unchanged, or a libzip error code when the password is wrong or the archive is
 * damaged. SetUp writes kFiles to disk, a producer turns them into the one archive path, and
 * FileIndexes supplies the central directory index by which the reader addresses an entry.
 * ReadEntry joins the delivered chunks, while ErrorCodeOf turns an EZipError into a comparable
 * number. The archive must be complete before a reader is built, because the constructor already
 * examines it.
 */
#include "packages/stored_entry_reader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "foundation/installation_fixture.h"
#include "foundation/settings/settings.h"
#include "package_test_tools.h"
#include "packages/stored_zip_writer.h"
#include "packages/zip_archive.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace packages {
namespace {

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(rng());
  return bytes;
}

// Empty, one byte, and more than the reader's buffer so that the keys and the CRC carry over.
const std::vector<std::pair<std::string, std::string>> kFiles = {
    {"empty.bin", ""}, {"one.txt", "x"}, {"sub/big.bin", RandomBytes((3 << 20) + 5, 11)}};

std::string Password() { return foundation::PackagePassword(); }

void LibzipPack(const fs::path& zip, const fs::path& folder) {
  TZipArchive archive(zip, TZipArchive::omCreateOrModify);
  archive.SetPassword(Password());
  for (const auto& [name, bytes] : kFiles) archive.AddFile(name, folder / name, true);
  archive.Close();
}

// A zip64Limit of 64 makes this small archive take ZIP64 forms, since the 3 MiB entry is far above
// it.
void WriterPack(const fs::path& zip, const fs::path& folder, uint64_t zip64Limit) {
  TStoredZipWriter writer(zip, zip64Limit);
  writer.SetPassword(Password());
  for (const auto& [name, bytes] : kFiles) writer.AddFile(name, folder / name, true);
  writer.Close();
}

// The central directory index of every file entry by name, as libzip lists them.
std::map<std::string, int64_t> FileIndexes(const fs::path& zip) {
  std::map<std::string, int64_t> indexes;
  TZipArchive archive(zip, TZipArchive::omRead);
  // Folder entries are skipped but still use up an index, so the kept numbers can have gaps.
  for (const TZipEntry& entry : archive.Entries())
    if (!entry.IsFolder) indexes[entry.Name] = entry.Index;
  return indexes;
}

// The open callback only records that the reader reached the point of delivering output, so a
// caller can tell whether a failure came earlier. An exception from Read passes through, and the
// content gathered so far is lost.
std::string ReadEntry(TStoredEntryReader& reader, int64_t index, const std::string& password,
                      bool* opened = nullptr) {
  std::string content;
  const auto open = [&] {
    if (opened != nullptr) *opened = true;
  };
  reader.Read(index, "entry", password, open,
              [&](const char* data, size_t size) { content.append(data, size); });
  return content;
}

// Only EZipError is translated; another exception type escapes and fails the test.
int ErrorCodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EZipError& e) {
    return e.ErrorCode;
  }
  return ZIP_ER_OK;
}

class StoredEntryReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteTree(Source(), kFiles); }
  fs::path Source() const { return dir_ / "src"; }
  fs::path Zip() const { return dir_ / "package.zip"; }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
};

TEST_F(StoredEntryReaderTest, ReadsWhatTheZipToolLibzipAndTheWriterEncrypted) {
  const std::vector<std::pair<const char*, std::function<void()>>> producers = {
      {"zip tool", [&] { testing::ZipTool(Zip(), Source()); }},
      {"libzip", [&] { LibzipPack(Zip(), Source()); }},
      {"writer", [&] { WriterPack(Zip(), Source(), TStoredZipWriter::kZip64Limit); }},
      {"writer with ZIP64 fields", [&] { WriterPack(Zip(), Source(), 64); }},
  };
  for (const auto& [producer, pack] : producers) {
    SCOPED_TRACE(producer);
    // The producers share one path and LibzipPack opens it in create-or-modify mode, so entries of
    // the previous round could otherwise stay in the archive.
    fs::remove(Zip());
    pack();
    TStoredEntryReader reader(Zip());
    const std::map<std::string, int64_t> indexes = FileIndexes(Zip());
    ASSERT_EQ(indexes.size(), kFiles.size());
    for (const auto& [name, bytes] : kFiles) {
      ASSERT_TRUE(reader.IsStoredEncrypted(indexes.at(name))) << name;
      EXPECT_EQ(ReadEntry(reader, indexes.at(name), Password()), bytes) << name;
    }
  }
}

TEST_F(StoredEntryReaderTest, AWrongPasswordFailsBeforeAnythingIsWritten) {
  testing::ZipTool(Zip(), Source());
  TStoredEntryReader reader(Zip());
  bool opened = false;
  const int64_t index = FileIndexes(Zip()).at("one.txt");
  EXPECT_EQ(ErrorCodeOf([&] { ReadEntry(reader, index, "wrong", &opened); }), ZIP_ER_WRONGPASSWD);
  EXPECT_FALSE(opened);
}

TEST_F(StoredEntryReaderTest, ChangedContentFailsItsCrc) {
  testing::ZipTool(Zip(), Source());
  std::string bytes = testsupport::ReadFileBytes(Zip());
  const size_t at = bytes.size() / 2;  // inside the big entry, most of the archive
  // Flipping one bit keeps the length and the headers intact, so only the checksum over the
  // decrypted data can reveal it.
  bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
  testsupport::WriteFileBytes(Zip(), bytes);
  TStoredEntryReader reader(Zip());
  const int64_t index = FileIndexes(Zip()).at("sub/big.bin");
  EXPECT_EQ(ErrorCodeOf([&] { ReadEntry(reader, index, Password()); }), ZIP_ER_CRC);
}

TEST_F(StoredEntryReaderTest, DamagedArchivesFailWithoutReadingPastTheFile) {
  WriterPack(Zip(), Source(), 64);
  const std::string good = testsupport::ReadFileBytes(Zip());
  const size_t end = good.rfind("PK\x05\x06");
  const size_t directory = good.find("PK\x01\x02");
  ASSERT_NE(end, std::string::npos);
  // The 20 bytes before the end record are the ZIP64 locator, so the cut directory keeps ten bytes
  // of its first record and both trailing records. In the last case half of the data before the
  // directory is gone, while the recorded offsets stay as they were.
  const std::vector<std::pair<const char*, std::function<std::string()>>> damages = {
      {"no end record", [&] { return good.substr(0, end); }},
      {"cut directory", [&] { return good.substr(0, directory + 10) + good.substr(end - 20); }},
      {"directory offset past the end",
       [&] {
         std::string bytes = good;
         const size_t locator = good.rfind("PK\x06\x07");
         // The eight bytes at locator + 8 hold the offset of the ZIP64 end record. Read as
         // little-endian they become 0x7fffffffffffffff, the largest signed 64-bit value, to which
         // no length can be added without overflow.
         bytes.replace(locator + 8, 8, std::string("\xff\xff\xff\xff\xff\xff\xff\x7f", 8));
         return bytes;
       }},
      {"entry past the end",
       [&] { return good.substr(0, directory / 2) + good.substr(directory); }},
  };
  for (const auto& [damage, make] : damages) {
    SCOPED_TRACE(damage);
    testsupport::WriteFileBytes(Zip(), make());
    // The reader is built inside the call because damage may show in the constructor or only on
    // reading an entry. WriterPack adds no folders, so the indexes 0 to 2 are the three files.
    const int code = ErrorCodeOf([&] {
      TStoredEntryReader reader(Zip());
      for (int64_t index = 0; index < int64_t(kFiles.size()); ++index)
        if (reader.IsStoredEncrypted(index)) ReadEntry(reader, index, Password());
    });
    EXPECT_NE(code, ZIP_ER_OK);
  }
}

TEST_F(StoredEntryReaderTest, ArchivesItCannotReadAreLeftToLibzip) {
  testing::ZipTool(Zip(), Source());
  // An archive comment that ends in what looks like another end record, pointing nowhere.
  std::string bytes = testsupport::ReadFileBytes(Zip());
  const size_t end = bytes.rfind("PK\x05\x06");
  // The imitation is 4 + 18 = 22 bytes, as long as an end record without a comment, so a search
  // backwards from the end of the file meets it first. Its length goes into the low byte of the
  // comment length field, 20 bytes into the real record.
  const std::string comment = "PK\x05\x06" + std::string(18, '\xff');
  bytes[end + 20] = static_cast<char>(comment.size());
  bytes += comment;
  testsupport::WriteFileBytes(Zip(), bytes);
  EXPECT_NE(ErrorCodeOf([&] { TStoredEntryReader reader(Zip()); }), ZIP_ER_OK);

  TZipArchive archive(Zip(), TZipArchive::omRead);
  archive.SetPassword(Password());
  for (const TZipEntry& entry : archive.Entries()) {
    if (entry.IsFolder) continue;
    const auto file = std::find_if(kFiles.begin(), kFiles.end(),
                                   [&](const auto& f) { return f.first == entry.Name; });
    ASSERT_NE(file, kFiles.end()) << entry.Name;
    EXPECT_EQ(archive.ReadBytes(entry, 8 << 20), file->second) << entry.Name;
  }
}

}  // namespace
}  // namespace packages
