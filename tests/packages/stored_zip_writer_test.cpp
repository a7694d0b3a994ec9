/*
 * Writes archives with TStoredZipWriter and checks them from two sides: other readers must unpack
 * them to the source tree, and single header fields must hold the expected values. The fixture
 * creates a tree with an empty file, an empty folder, a large file and accented names; AddAll
 * queues it, and Close produces the archive. ExpectReadableEverywhere then compares the results of
 * the unzip tool, TZipArchive and TPackage with Tree of the source. Problems with a source or a
 * name surface in Close and not in AddFile, so the failure tests put their expectation there.
 */
#include "packages/stored_zip_writer.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <cstdlib>
#include <map>
#include <random>

#include "foundation/installation_fixture.h"
#include "foundation/settings/settings.h"
#include "packages/package.h"
#include "packages/zip_archive.h"
#include "platform/file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace packages {
namespace {

// "café €/Ñandú.txt": characters of Windows-1252 outside ASCII, in a folder and a file name.
const std::string kAccentFolder = "caf\xc3\xa9 \xe2\x82\xac";
// The literal is split after \x91 because a hex escape takes in every hex digit that follows, and
// the "a" of "and" would become part of it.
const std::string kAccentFile = kAccentFolder +
                                "/\xc3\x91"
                                "and\xc3\xba.txt";

std::string RandomBytes(size_t size) {
  std::mt19937 rng(7);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(rng());
  return bytes;
}

// Relative path -> content of every file ("/" for folders) below the folder.
std::map<std::string, std::string> Tree(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Folder names come out without a trailing slash, unlike in a ZIP directory, so callers that
    // compare with this map must strip it.
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    tree[name] = entry.is_directory() ? "/" : testsupport::ReadFileBytes(entry.path());
  }
  return tree;
}

// Quotes the path for the shell, which the space in a path would otherwise split. The path itself
// must hold no single quote.
std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

// Returns the raw status of system(), so only zero or non-zero is meaningful. The UTF-8 locale
// lets unzip create the accented names as they are stored.
int Unzip(const std::string& arguments) {
  return std::system(("LC_ALL=C.UTF-8 unzip -q " + arguments + " >/dev/null 2>&1").c_str());
}

uint32_t Crc(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Reads little-endian by starting at the highest byte: 50 4b 03 04 gives 0x04034b50. The cast to
// unsigned char stops bytes from 0x80 up being sign-extended over the others, and at() throws if
// the archive is too short.
uint32_t Read32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
  return value;
}
uint16_t Read16(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                               static_cast<unsigned char>(bytes.at(at + 1)) << 8);
}

// Every name below the folder that starts with a dot: temporary files left behind.
size_t HiddenFiles(const fs::path& folder) {
  // Looks at direct children only and does not descend into subfolders.
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    count += entry.path().filename().string().front() == '.' ? 1 : 0;
  return count;
}

class StoredZipWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("a.txt", "alpha");
    Write("empty.bin", "");
    // Larger than the writer's buffer: CRCs patched on disk, data written in several chunks.
    Write("sub/big.bin", RandomBytes((9 << 20) + 7));
    Write(kAccentFile, "1252");
    // No file lies in this folder, so it survives packing only through a folder entry of its own.
    fs::create_directories(Source() / "emptydir");
  }

  fs::path Source() const { return dir_ / "src"; }
  void Write(const std::string& name, const std::string& bytes) const {
    fs::create_directories((Source() / name).parent_path());
    testsupport::WriteFileBytes(Source() / name, bytes);
  }

  // The source tree, folders first as packing adds them.
  void AddAll(TStoredZipWriter& writer, bool encrypt) const {
    for (const std::string& folder : {std::string("emptydir"), std::string("sub"), kAccentFolder})
      writer.AddFolder(folder + "/", Source() / folder);
    for (const std::string& file :
         {std::string("a.txt"), std::string("empty.bin"), std::string("sub/big.bin"), kAccentFile})
      writer.AddFile(file, Source() / file, encrypt);
  }

  void WriteArchive(const fs::path& zip, bool encrypt,
                    uint64_t zip64Limit = TStoredZipWriter::kZip64Limit) const {
    TStoredZipWriter writer(zip, zip64Limit);
    // The password is set for plain archives too; the encrypt flag given with each file decides
    // whether it is used.
    writer.SetPassword(foundation::PackagePassword());
    AddAll(writer, encrypt);
    writer.Close();
  }

  // The archive passes the zip tool and unpacks to the source tree through it, through libzip
  // and through the package code; with encryption a wrong password is refused.
  void ExpectReadableEverywhere(const fs::path& zip, bool encrypt) const {
    const std::string password = foundation::PackagePassword();
    EXPECT_EQ(Unzip("-P " + password + " -t " + Quote(zip)), 0);
    if (encrypt) {
      EXPECT_NE(Unzip("-P wrong -t " + Quote(zip)), 0);
    }

    const fs::path byTool = dir_ / "by_tool";
    // The test calls this helper twice in the same temporary folder. Files left from the first
    // round would hide ones missing in the second.
    fs::remove_all(byTool);
    ASSERT_EQ(Unzip("-P " + password + " " + Quote(zip) + " -d " + Quote(byTool)), 0);
    EXPECT_EQ(Tree(byTool), Tree(Source()));

    TZipArchive archive(zip, TZipArchive::omRead);
    archive.SetPassword(password);
    std::map<std::string, std::string> byLibzip;
    for (const TZipEntry& entry : archive.Entries()) {
      std::string name = entry.Name;
      // Drops the trailing slash of a folder entry so that the key matches the one Tree builds.
      if (entry.IsFolder) name.pop_back();
      byLibzip[name] = entry.IsFolder ? "/" : archive.ReadBytes(entry, 64 << 20);
    }
    EXPECT_EQ(byLibzip, Tree(Source()));
    if (encrypt) {
      TZipArchive wrong(zip, TZipArchive::omRead);
      wrong.SetPassword("wrong");
      const std::vector<TZipEntry> entries = wrong.Entries();
      const auto a = std::find_if(entries.begin(), entries.end(),
                                  [](const TZipEntry& e) { return e.Name == "a.txt"; });
      ASSERT_NE(a, entries.end());
      EXPECT_THROW(wrong.ReadBytes(*a, 100), EZipError);
    }

    const fs::path byPackage = dir_ / "by_package";
    fs::remove_all(byPackage);
    int32_t result = -1;
    // Unpack is given no password, so the archive has to be encrypted with
    // foundation::PackagePassword() as WriteArchive does.
    TPackage().Unpack(zip, byPackage, result);
    EXPECT_EQ(result, kZipOk);
    EXPECT_EQ(Tree(byPackage), Tree(Source()));
  }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
};

TEST_F(StoredZipWriterTest, ArchivesAreReadByTheZipToolLibzipAndThePackageCode) {
  for (const bool encrypt : {true, false}) {
    SCOPED_TRACE(encrypt ? "encrypted" : "plain");
    const fs::path zip = dir_ / "out.zip";
    fs::remove(zip);
    WriteArchive(zip, encrypt);
    ExpectReadableEverywhere(zip, encrypt);
  }
}

TEST_F(StoredZipWriterTest, Zip64RecordsAreReadEverywhere) {
  // With a limit of 64 bytes the big file, the later offsets and the directory take the ZIP64
  // forms that a 4 GiB package would need.
  const fs::path zip = dir_ / "zip64.zip";
  WriteArchive(zip, true, 64);
  const std::string bytes = testsupport::ReadFileBytes(zip);
  EXPECT_NE(bytes.find("PK\x06\x06"), std::string::npos);
  EXPECT_NE(bytes.find("PK\x06\x07"), std::string::npos);
  ExpectReadableEverywhere(zip, true);
}

TEST_F(StoredZipWriterTest, MoreThan65534EntriesUseTheZip64Directory) {
  const fs::path zip = dir_ / "many.zip";
  TStoredZipWriter writer(zip);
  // The classic end record counts entries in 16 bits, where 70000 would wrap to 70000 - 65536 =
  // 4464. The names must differ, since adding a folder name again makes no second entry.
  constexpr int kCount = 70000;
  for (int i = 0; i < kCount; ++i) writer.AddFolder("d" + std::to_string(i) + "/", Source());
  writer.Close();
  EXPECT_EQ(Unzip("-t " + Quote(zip)), 0);
  EXPECT_EQ(TZipArchive(zip, TZipArchive::omRead).Entries().size(), size_t{kCount});
}

TEST_F(StoredZipWriterTest, HeadersCarryTheFlagsCrcAndDescriptorOfTheFormat) {
  struct TCase {
    std::string Name;
    bool Encrypt;
    uint16_t Flags;
  };
  // The flags are sums of bits: 0x0001 for encryption, 0x0008 for a data descriptor after the data
  // and 0x0800 for a UTF-8 name. An encrypted file with an accented name therefore has 0x0809,
  // while a plain ASCII one has none.
  const std::vector<TCase> cases = {{"a.txt", true, 0x0009},
                                    {"a.txt", false, 0x0000},
                                    {kAccentFile, true, 0x0809},
                                    {kAccentFile, false, 0x0800}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name + (c.Encrypt ? " encrypted" : " plain"));
    const fs::path zip = dir_ / "one.zip";
    fs::remove(zip);
    TStoredZipWriter writer(zip);
    writer.SetPassword("pw");
    writer.AddFile(c.Name, Source() / c.Name, c.Encrypt);
    writer.Close();
    const std::string bytes = testsupport::ReadFileBytes(zip);
    const std::string content = testsupport::ReadFileBytes(Source() / c.Name);
    EXPECT_EQ(Read32(bytes, 0), 0x04034b50u);
    EXPECT_EQ(Read16(bytes, 4), 20);
    EXPECT_EQ(Read16(bytes, 6), c.Flags);
    EXPECT_EQ(Read16(bytes, 8), 0);  // stored
    EXPECT_EQ(Read32(bytes, 14), Crc(content));
    // Encryption puts a 12-byte header before the data, and the stored size includes it: the 5
    // bytes of a.txt become 17.
    const uint32_t stored = static_cast<uint32_t>(content.size()) + (c.Encrypt ? 12 : 0);
    EXPECT_EQ(Read32(bytes, 18), stored);
    EXPECT_EQ(Read32(bytes, 22), content.size());
    // The fixed part of the local header is 30 bytes and no extra field is expected after the
    // name. For the encrypted a.txt the data ends at 30 + 5 + 17 = 52.
    const size_t dataEnd = 30 + c.Name.size() + stored;
    if (c.Encrypt) {
      EXPECT_EQ(Read32(bytes, dataEnd), 0x08074b50u);
      EXPECT_EQ(Read32(bytes, dataEnd + 4), Crc(content));
      EXPECT_EQ(Read32(bytes, dataEnd + 8), stored);
      EXPECT_EQ(Read32(bytes, dataEnd + 12), content.size());
    } else {
      // A plain file has no descriptor, so the central directory starts right after the data.
      EXPECT_EQ(Read32(bytes, dataEnd), 0x02014b50u);
      EXPECT_EQ(bytes.compare(30 + c.Name.size(), content.size(), content), 0);
    }
  }
}

TEST_F(StoredZipWriterTest, AFileAddedTwiceKeepsItsPlaceAndTakesTheLaterSource) {
  const fs::path zip = dir_ / "twice.zip";
  TStoredZipWriter writer(zip);
  writer.AddFile("x.txt", Source() / "a.txt", false);
  writer.AddFolder("sub/", Source() / "sub");
  // Replaces the source of the first x.txt, so the content read back is "1252" and not "alpha",
  // while the entry stays ahead of sub/.
  writer.AddFile("x.txt", Source() / kAccentFile, false);
  writer.AddFolder("sub/", Source() / "sub");
  writer.Close();
  TZipArchive archive(zip, TZipArchive::omRead);
  const std::vector<TZipEntry> entries = archive.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "x.txt");
  EXPECT_EQ(entries[1].Name, "sub/");
  EXPECT_EQ(archive.ReadBytes(entries[0], 100), "1252");
}

TEST_F(StoredZipWriterTest, NothingAddedWritesNoArchive) {
  TStoredZipWriter(dir_ / "none.zip").Close();
  EXPECT_FALSE(fs::exists(dir_ / "none.zip"));
}

// Fails every write after the first few.
class TFailingWrites : public platform::TFileOps {
 public:
  void Write(int fd, const void* data, size_t size, const fs::path& path) override {
    // The first two writes reach the disk and the third throws, as does each one after it. The
    // archive must need at least three writes for the failure to occur. The code 28 is ENOSPC on
    // Linux.
    if (++writes > 2) throw platform::EFileWriteError("disk full", 28);
    TFileOps::Write(fd, data, size, path);
  }
  int writes = 0;
};

TEST_F(StoredZipWriterTest, AFailedOrCancelledWriteLeavesTheOldArchive) {
  // A folder of its own makes HiddenFiles count only what the writers leave beside the archive.
  const fs::path folder = dir_ / "archives";
  fs::create_directories(folder);
  const fs::path zip = folder / "old.zip";
  testsupport::WriteFileBytes(zip, "the old archive");

  {
    SCOPED_TRACE("cancelled half way");
    TStoredZipWriter writer(zip);
    AddAll(writer, true);
    // Cancels only after 30 percent, when part of the new archive has already been produced and
    // has to be discarded.
    writer.OnProgress = [](bool& cancel, double percent) { cancel = percent > 30; };
    try {
      writer.Close();
      FAIL();
    } catch (const EZipError& e) {
      EXPECT_EQ(e.ErrorCode, ZIP_ER_CANCELLED);
    }
  }
  {
    SCOPED_TRACE("write failing");
    TFailingWrites ops;
    // Locals are destroyed in reverse order, so the writer goes first, then this redirection, then
    // ops. Whatever the writer still does on destruction goes through ops while it is alive.
    platform::TScopedFileOps scoped(ops);
    TStoredZipWriter writer(zip);
    AddAll(writer, true);
    EXPECT_THROW(writer.Close(), platform::EFileWriteError);
  }
  {
    SCOPED_TRACE("source missing");
    TStoredZipWriter writer(zip);
    AddAll(writer, false);
    // The missing file is added last, so valid entries come before the failure.
    writer.AddFile("gone.txt", Source() / "gone.txt", false);
    EXPECT_THROW(writer.Close(), EZipError);
  }
  EXPECT_EQ(testsupport::ReadFileBytes(zip), "the old archive");
  EXPECT_EQ(HiddenFiles(folder), 0u);
}

TEST_F(StoredZipWriterTest, LinksAndNamesThatAreNotUtf8AreRefused) {
  fs::create_symlink(Source() / "a.txt", Source() / "link.txt");
  // Each case has one defect. The link points to a readable file, so following it would succeed.
  // The other source is a regular file, but the byte 0xe9 in its name would begin a three-byte
  // UTF-8 sequence and a dot follows.
  const std::vector<std::pair<std::string, fs::path>> cases = {{"link.txt", Source() / "link.txt"},
                                                               {"caf\xe9.txt", Source() / "a.txt"}};
  for (const auto& [name, source] : cases) {
    SCOPED_TRACE(name);
    TStoredZipWriter writer(dir_ / "refused.zip");
    writer.AddFile(name, source, false);
    EXPECT_THROW(writer.Close(), EZipError);
    EXPECT_FALSE(fs::exists(dir_ / "refused.zip"));
  }
}

}  // namespace
}  // namespace packages
