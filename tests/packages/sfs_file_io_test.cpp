/*
 * Drives reads, writes, seeks and resizing of files in a container, through numbered handles and
 * through TSFSFileStream, and compares the results with plain byte strings. Tests fill files with
 * WriteAt and check them with ReadAll; where the page layout matters, Maps closes the container
 * and reads the page lists with managers of its own, so Reopen has to come before the next use of
 * fs. Two tests alter the stored file while the container is closed, to see how damage is
 * reported.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/single_file_system.h"
#include "packages/container/user_file_page_map_manager.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

constexpr int64_t kData = 4064;  // page data bytes of 4096-byte pages
constexpr uint32_t kReadWrite = 2;

class SfsFileIoTest : public ::testing::Test {
 protected:
  void SetUp() override { fs = std::make_unique<TSingleFileSystem>(path, kModeCreate); }
  // Mode 0 opens for reading. fs is emptied first so that one container object at a time has the
  // file open.
  void Reopen(uint32_t mode = kReadWrite) {
    fs.reset();
    fs = std::make_unique<TSingleFileSystem>(path, mode);
  }

  // Writes bytes at a position through a fresh handle.
  void WriteAt(const std::string& name, int64_t position, const std::string& bytes,
               uint32_t mode = kReadWrite) {
    // An ASSERT that fails here ends this helper and not the calling test. Passing kModeCreate
    // starts the file anew, while the default mode writes into what is there.
    const int32_t h = fs->FileOpen(name, mode, "", "", "");
    ASSERT_GE(h, 0);
    ASSERT_EQ(fs->FileSeek(h, 0, position), position);
    ASSERT_EQ(fs->FileWrite(h, bytes.data(), static_cast<int64_t>(bytes.size())),
              static_cast<int64_t>(bytes.size()));
    fs->FileClose(h);
  }
  std::string ReadAll(const std::string& name) {
    const int32_t h = fs->FileOpen(name, 0, "", "", "");
    EXPECT_GE(h, 0);
    std::string bytes(static_cast<size_t>(fs->FileGetSize(h)), '\0');
    EXPECT_EQ(fs->FileRead(h, bytes.data(), static_cast<int64_t>(bytes.size())),
              static_cast<int64_t>(bytes.size()));
    fs->FileClose(h);
    return bytes;
  }
  // The page lists of a file, read from the closed container by managers of their own.
  void Maps(const std::string& name, std::vector<int32_t>& maps, std::vector<int32_t>& data,
            int32_t* firstMap = nullptr) {
    // Leaves fs null. The item is found by name, and its first map page leads GetMaps to the
    // lists; a file with no map page (-1) gives two empty lists.
    fs.reset();
    TPageFileManager pages(path, 0, "", "", "", false, 4096, 8, -1);
    TFreeSpaceManager space(pages);
    TDIRManager dirs(pages, space);
    TUserFilePageMapManager manager(pages, space);
    const TDirItem& item = dirs.ReadItem(dirs.ResolvePath(name));
    if (firstMap) *firstMap = item.FirstMapPageNo();
    maps.clear();
    data.clear();
    if (item.FirstMapPageNo() != -1) manager.GetMaps(item, maps, data);
  }

  testsupport::TempDir dir;
  std::filesystem::path path = dir / "store.nvc2";
  std::unique_ptr<TSingleFileSystem> fs;
};

std::string Pattern(size_t size, uint32_t seed) {
  // A fixed seed gives the same bytes in each run, and noise makes a misplaced or stale page show
  // up in a comparison.
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

TEST_F(SfsFileIoTest, PageCountsFollowTheSize) {
  // 10000 bytes fill two pages of 4064 (8128) and put 1872 bytes in a third, so one map page lists
  // three data pages.
  WriteAt("a.bin", 0, Pattern(10000, 1), kModeCreate);
  std::vector<int32_t> maps, data;
  Maps("a.bin", maps, data);
  EXPECT_EQ(maps.size(), 1u);
  EXPECT_EQ(data.size(), 3u);

  Reopen();
  // 1016 page numbers of four bytes come to 4064, the data of one map page. This file of 4129024
  // bytes uses that up, and the single byte added at its end below needs data page 1017 and with
  // it a second map page.
  const std::string big = Pattern(1016 * kData, 2);
  WriteAt("big.bin", 0, big, kModeCreate);
  Maps("big.bin", maps, data);
  EXPECT_EQ(maps.size(), 1u);
  EXPECT_EQ(data.size(), 1016u);
  Reopen();
  WriteAt("big.bin", 1016 * kData, "x");
  Maps("big.bin", maps, data);
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(data.size(), 1017u);
  Reopen();
  EXPECT_EQ(ReadAll("big.bin"), big + "x");
}

TEST_F(SfsFileIoTest, SizeZeroDropsTheMapAndAWriteBuildsANewOne) {
  WriteAt("a.bin", 0, Pattern(20000, 3), kModeCreate);
  const int32_t h = fs->FileOpen("a.bin", kReadWrite, "", "", "");
  EXPECT_EQ(fs->FileSetSize(h, 0), 0);
  fs->FileClose(h);
  std::vector<int32_t> maps, data;
  int32_t first = 0;
  Maps("a.bin", maps, data, &first);
  EXPECT_EQ(first, -1);
  Reopen();
  WriteAt("a.bin", 0, "hello");
  Maps("a.bin", maps, data, &first);
  EXPECT_NE(first, -1);
  EXPECT_EQ(data.size(), 1u);
  Reopen();
  EXPECT_EQ(ReadAll("a.bin"), "hello");
}

TEST_F(SfsFileIoTest, GapsReadAsZeros) {
  WriteAt("gap.bin", 10000, "x", kModeCreate);
  EXPECT_EQ(ReadAll("gap.bin"), std::string(10000, '\0') + "x");

  // A cut end that is grown again must not bring back the old bytes.
  const std::string old = Pattern(9000, 4);
  WriteAt("cut.bin", 0, old, kModeCreate);
  const int32_t h = fs->FileOpen("cut.bin", kReadWrite, "", "", "");
  // Both 5000 and 8000 lie in the second page (4064 to 8127), so the bytes cut off share a page
  // with the new y and must not show through. Growing to 8500 then crosses into a third page. The
  // result is 5000 old bytes, 3000 zeros, the y and 499 zeros.
  EXPECT_EQ(fs->FileSetSize(h, 5000), 5000);
  EXPECT_EQ(fs->FileSeek(h, 0, 8000), 8000);
  EXPECT_EQ(fs->FileWrite(h, "y", 1), 1);
  fs->FileClose(h);
  const int32_t g = fs->FileOpen("cut.bin", kReadWrite, "", "", "");
  EXPECT_EQ(fs->FileSetSize(g, 8500), 8500);
  fs->FileClose(g);
  Reopen();
  EXPECT_EQ(ReadAll("cut.bin"),
            old.substr(0, 5000) + std::string(3000, '\0') + "y" + std::string(499, '\0'));
}

TEST_F(SfsFileIoTest, ReadsAtTheEndAndBadSeeksMoveNothing) {
  WriteAt("a.bin", 0, "abcdef", kModeCreate);
  const int32_t h = fs->FileOpen("a.bin", 0, "", "", "");
  char buffer[8] = {};
  // The second argument picks the origin: 0 the start, 1 the current position, 2 the end. Standing
  // at the end or beyond it is allowed, and a read there gives 0 bytes without setting an error.
  EXPECT_EQ(fs->FileSeek(h, 2, 0), 6);
  EXPECT_EQ(fs->FileRead(h, buffer, 8), 0);
  EXPECT_EQ(fs->FileSeek(h, 0, 100), 100);
  EXPECT_EQ(fs->FileRead(h, buffer, 8), 0);
  EXPECT_EQ(fs->LastError(), sfsOk);
  EXPECT_EQ(fs->FileSeek(h, 0, 2), 2);
  // From position 2, -3 would land at -1 and INT64_MAX would overflow. Refused seeks return -1 and
  // leave the position alone, which is why the next read still gets the four bytes from 2 on.
  EXPECT_EQ(fs->FileSeek(h, 1, -3), -1);
  EXPECT_EQ(fs->FileSeek(h, 0, INT64_MIN), -1);
  EXPECT_EQ(fs->FileSeek(h, 1, INT64_MAX), -1);
  EXPECT_EQ(fs->FileRead(h, buffer, 8), 4);
  EXPECT_EQ(std::string(buffer, 4), "cdef");
  fs->FileClose(h);
  // On a closed handle, seeking and resizing return the error code, while reading and writing
  // return 0 bytes, so the count of a read alone does not tell a closed handle from the end of the
  // file.
  EXPECT_EQ(fs->FileSeek(h, 0, 0), sfsUnknownHandle);
  EXPECT_EQ(fs->FileSetSize(h, 0), sfsUnknownHandle);
  EXPECT_EQ(fs->FileRead(h, buffer, 8), 0);
  EXPECT_EQ(fs->FileWrite(h, buffer, 8), 0);

  // A stream refuses a position before the start and stays where it was.
  TSFSFileStream stream(fs.get(), "a.bin", 0);
  stream.SetPosition(3);
  EXPECT_THROW(stream.Seek(-4, platform::TSeekOrigin::soCurrent), platform::EStreamError);
  EXPECT_EQ(stream.Position(), 3);
}

TEST_F(SfsFileIoTest, FoldersAndHeldFilesAreNotOpened) {
  ASSERT_TRUE(fs->MkDir("folder"));
  EXPECT_EQ(fs->FileOpen("folder", kReadWrite, "", "", ""), sfsCannotOpen);
  EXPECT_EQ(fs->FileOpen("missing", kReadWrite, "", "", ""), sfsCannotOpen);
  EXPECT_EQ(fs->FileOpen("folder", kModeCreate, "", "", ""), sfsCannotOpen);

  WriteAt("held.bin", 0, "old content", kModeCreate);
  // A handle open for reading is enough to hold the file: creating over it and deleting it both
  // fail, and the stream constructor turns the refusal into an exception while LastError keeps the
  // code.
  const int32_t holder = fs->FileOpen("held.bin", 0, "", "", "");
  ASSERT_GE(holder, 0);
  EXPECT_EQ(fs->FileOpen("held.bin", kModeCreate, "", "", ""), sfsCannotDelete);
  EXPECT_EQ(fs->LastError(), sfsCannotDelete);
  EXPECT_THROW(TSFSFileStream(fs.get(), "held.bin", kModeCreate), ESFSError);
  EXPECT_EQ(fs->LastError(), sfsCannotDelete);
  EXPECT_FALSE(fs->DeleteFile("held.bin"));
  EXPECT_EQ(fs->LastError(), sfsCannotDelete);
  fs->FileClose(holder);
  EXPECT_EQ(ReadAll("held.bin"), "old content");
}

TEST_F(SfsFileIoTest, DamagedMapsAreRefusedBeforeAnythingIsAllocated) {
  WriteAt("a.bin", 0, Pattern(10000, 5), kModeCreate);
  WriteAt("b.bin", 0, "intact", kModeCreate);
  fs.reset();
  {
    TPageFileManager pages(path, kReadWrite, "", "", "", false, 4096, 8, -1);
    TFreeSpaceManager space(pages);
    TDIRManager dirs(pages, space);
    const int32_t itemNo = dirs.ResolvePath("a.bin");
    TDirItem item = dirs.ReadItem(itemNo);
    // 2^50 bytes would need some 277 billion data pages, far more than the map chain of a
    // three-page file lists. The read meets this in GetMaps and ends in an exception instead of an
    // error code.
    item.SetSize(int64_t{1} << 50);
    dirs.WriteItem(itemNo, item);
  }
  Reopen();
  const int32_t h = fs->FileOpen("a.bin", 0, "", "", "");
  char buffer[16];
  try {
    fs->FileRead(h, buffer, sizeof buffer);
    FAIL();
  } catch (const ESFSError& error) {
    EXPECT_STREQ(error.what(), "TUserFilePageMapManager.GetMaps - Invalid page No in map chain.");
  }
  fs->FileClose(h);
  EXPECT_EQ(ReadAll("b.bin"), "intact");
}

// The file-level read reports a damaged page through LastError; the stream raises it, naming
// the file and the container, instead of ending the file early.
TEST_F(SfsFileIoTest, ADamagedPageFailsStreamReads) {
  const std::string content = Pattern(3 * kData, 6);
  WriteAt("a.bin", 0, content, kModeCreate);
  fs.reset();
  {
    // A byte of the second page's data, found by its content.
    const std::string stored = testsupport::ReadFileBytes(path);
    // Works because a container without a password stores contents unciphered, and 64 bytes of
    // noise are enough to pick out one place in the file.
    const size_t at = stored.find(content.substr(kData, 64));
    ASSERT_NE(at, std::string::npos);
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(at + 10));
    file.put(static_cast<char>(content[kData + 10] ^ 0x5a));
  }
  Reopen(0);
  const int32_t h = fs->FileOpen("a.bin", 0, "", "", "");
  std::string bytes(3 * kData, '\0');
  // Asks for three pages and gets the first, 4064 bytes: the count covers what came before the
  // damaged page, and LastError tells why the read stopped.
  EXPECT_EQ(fs->FileRead(h, bytes.data(), 3 * kData), kData);
  EXPECT_EQ(fs->LastError(), sfsPageCheck);
  fs->FileClose(h);

  TSFSFileStream stream(fs.get(), "a.bin", 0);
  EXPECT_EQ(stream.Read(bytes.data(), kData), static_cast<size_t>(kData)) << "page 0 is intact";
  try {
    stream.Read(bytes.data(), kData);
    FAIL() << "no error";
  } catch (const ESFSError& error) {
    const std::string text = error.what();
    EXPECT_NE(text.find("\"a.bin\""), std::string::npos) << text;
    EXPECT_NE(text.find(path.string()), std::string::npos) << text;
  }
  platform::TMemoryStream copy;
  EXPECT_THROW(stream.SaveToStream(copy), ESFSError);
}

// Random writes, cuts and growths against a plain byte string, with and without passwords.
struct TModelCase {
  const char* name;
  std::string containerPassword;
  std::string filePassword;
};

class SfsRandomIoTest : public ::testing::TestWithParam<TModelCase> {};

TEST_P(SfsRandomIoTest, MatchesAByteModel) {
  const TModelCase& param = GetParam();
  testsupport::TempDir dir;
  const auto path = dir / "store.nvc2";
  auto fs = std::make_unique<TSingleFileSystem>(path, kModeCreate, param.containerPassword);
  std::mt19937 random(7);
  std::string model;
  int32_t h = fs->FileOpen("f.bin", kModeCreate, param.filePassword, "", "");
  ASSERT_GE(h, 0);
  for (int step = 0; step < 60; ++step) {
    const int kind = static_cast<int>(random() % 4);
    // About one step in four resizes; the others write up to 9000 bytes at a position below 30000,
    // which may lie past the end, so gaps, overwrites and regrown ends mix.
    if (kind == 3) {
      const int64_t size = random() % 40000;
      ASSERT_EQ(fs->FileSetSize(h, size), size);
      model.resize(static_cast<size_t>(size), '\0');
      continue;
    }
    const int64_t position = random() % 30000;
    const std::string bytes = Pattern(1 + random() % 9000, static_cast<uint32_t>(step));
    ASSERT_EQ(fs->FileSeek(h, 0, position), position);
    ASSERT_EQ(fs->FileWrite(h, bytes.data(), static_cast<int64_t>(bytes.size())),
              static_cast<int64_t>(bytes.size()));
    // replace throws for a position past the end, so the model is padded first. With 100 bytes
    // held, 50 written at 300 make it 350 long with zeros from 100 to 299.
    if (model.size() < position + bytes.size()) model.resize(position + bytes.size(), '\0');
    model.replace(static_cast<size_t>(position), bytes.size(), bytes);
  }
  fs->FileClose(h);
  fs.reset();
  fs = std::make_unique<TSingleFileSystem>(path, kReadWrite, param.containerPassword);
  TSFSFileStream stream(fs.get(), "f.bin", 0, param.filePassword);
  platform::TMemoryStream out;
  stream.SaveToStream(out);
  ASSERT_EQ(out.Bytes().size(), model.size());
  EXPECT_TRUE(std::memcmp(out.Memory(), model.data(), model.size()) == 0);
  if (!param.containerPassword.empty() || !param.filePassword.empty()) {
    // Nothing of the contents is stored in the clear.
    const std::string probe = model.substr(model.size() / 2, 32);
    std::string raw(static_cast<size_t>(std::filesystem::file_size(path)), '\0');
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_EQ(std::fread(raw.data(), 1, raw.size(), file), raw.size());
    std::fclose(file);
    EXPECT_EQ(raw.find(probe), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Passwords, SfsRandomIoTest,
                         ::testing::Values(TModelCase{"Plain", "", ""},
                                           TModelCase{"Container", "secret", ""},
                                           TModelCase{"OwnFile", "", "own"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SfsFileIoTest, ReadOnlyStreamsRefuseChanges) {
  WriteAt("a.bin", 0, "abc", kModeCreate);
  // Mode 0 makes the stream read-only. The FAIL after each changing call matters, as a call that
  // simply returned would otherwise pass unnoticed.
  TSFSFileStream stream(fs.get(), "a.bin", 0);
  platform::TMemoryStream source(std::vector<uint8_t>{1, 2, 3});
  try {
    stream.LoadFromStream(source);
    FAIL();
  } catch (const ESFSError& error) {
    EXPECT_STREQ(error.what(), "TSFSFileStream.LoadFromStream - file is in read only mode.");
  }
  try {
    stream.Write("x", 1);
    FAIL();
  } catch (const ESFSError& error) {
    EXPECT_STREQ(error.what(), "TSFSFileStream.Write - file is in read only mode.");
  }
  try {
    stream.SetSize(0);
    FAIL();
  } catch (const ESFSError& error) {
    EXPECT_STREQ(error.what(), "TSFSFileStream.SetSize - file is in read only mode.");
  }
  EXPECT_EQ(ReadAll("a.bin"), "abc");
  EXPECT_THROW(TSFSFileStream(fs.get(), "missing", 0), ESFSError);
  EXPECT_THROW(TSFSFileStream(nullptr, "a.bin", 0), ESFSError);
}

TEST_F(SfsFileIoTest, StreamsCopyWholeFilesWithProgress) {
  const std::string bytes = Pattern(3 * 1048576 + 17, 9);
  platform::TMemoryStream source(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  std::vector<double> steps;
  {
    TSFSFileStream stream(fs.get(), "big.bin", kModeCreate);
    stream.SetOnProgress([&](double percent) { steps.push_back(percent); });
    stream.LoadFromStream(source);
  }
  ASSERT_GE(steps.size(), 3u);
  EXPECT_EQ(steps.front(), 0);
  EXPECT_EQ(steps.back(), 100);
  TSFSFileStream stream(fs.get(), "big.bin", 0);
  // Saving copies from byte 0 whatever the position is, puts the position back to 5, and leaves
  // the target rewound to 0 for its reader.
  stream.SetPosition(5);
  platform::TMemoryStream out;
  stream.SaveToStream(out);
  EXPECT_EQ(stream.Position(), 5);
  EXPECT_EQ(out.Position(), 0);
  EXPECT_EQ(std::string(out.Bytes().begin(), out.Bytes().end()), bytes);
}

}  // namespace
}  // namespace packages
