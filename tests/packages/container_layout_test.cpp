/*
 * Pins down the container's bytes on disk and how the file layer treats damaged, split, renamed,
 * locked and enciphered stores. A part begins with 280 bytes holding a signature, the part size
 * and the name of the next part; the first part continues with the 256-byte container header. Page
 * n lies at n times the page size behind the part header, counted across parts as if they were one
 * file. Tests that look at raw bytes close the container first, and those that patch its header
 * must reseal it unless the damage is the point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "container_fixture.h"
#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_huge_file.h"
#include "packages/container/volume_part_size.h"

namespace packages {
namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

constexpr size_t kPart = 280;  // the part header in front of the container header

// Returns the message of an ESFSError, or an empty string when nothing is thrown. Other exception
// types pass through and fail the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ESFSError& error) {
    return error.what();
  }
  return "";
}

TEST(ContainerLayout, ANewContainerHasTheExactBytes) {
  ContainerFixture c;
  c.Close();
  const std::string bytes = ReadFileBytes(c.path());
  // The header counts one page, yet a new store holds just the 256 header bytes of it, not 4096.
  ASSERT_EQ(bytes.size(), 280u + 256u);
  EXPECT_EQ(bytes.substr(0, 8), "AAMVHFSS");
  EXPECT_EQ(I64At(bytes, 8), DefaultPartSize(c.path()));
  // The name of the next part starts at byte 16; zeros mean the chain ends here.
  EXPECT_TRUE(std::all_of(bytes.begin() + 16, bytes.begin() + 280, [](char b) { return !b; }));
  EXPECT_EQ(bytes.substr(kPart, 8), "AASFSSGN");
  EXPECT_EQ(U32At(bytes, kPart + 8), HeaderXor(bytes, kPart));
  EXPECT_EQ(U32At(bytes, kPart + 12), 0x402CCCCDu) << "version 2.7";
  EXPECT_EQ(U32At(bytes, kPart + 16), 4096u);
  EXPECT_EQ(U32At(bytes, kPart + 20), 8u);
  EXPECT_EQ(U32At(bytes, kPart + 24), 1u);
  for (size_t field = 28; field <= 44; field += 4) EXPECT_EQ(U32At(bytes, kPart + field), 0u);
  EXPECT_EQ(U32At(bytes, kPart + 48), 1u) << "page count";
  EXPECT_TRUE(std::all_of(bytes.begin() + kPart + 52, bytes.end(), [](char b) { return !b; }))
      << "no password header, flag 0, compression 0, reserved zero";
}

TEST(ContainerLayout, OpeningReadsTheGeometryFromTheHeader) {
  ContainerFixture c(1024, 4);
  c.Close();
  // The 4096 and 8 passed here differ from the stored 1024 and 4 on purpose: when opening, the
  // header wins. Mode 0 opens for reading only.
  TPageFileManager opened(c.path(), 0, "", "", "", false, 4096, 8, -1);
  EXPECT_EQ(opened.PageSize(), 1024);
  EXPECT_EQ(opened.ExtentSize(), 4);
  EXPECT_EQ(opened.PageCount(), 1);
  EXPECT_TRUE(opened.ReadOnly());
  EXPECT_FLOAT_EQ(opened.Version(), 2.7f);
}

TEST(ContainerLayout, DamagedOrMissingFilesFailWithTheirMessages) {
  testsupport::TempDir dir;
  const auto open = [](const std::filesystem::path& p) {
    // The path is captured by value because the returned lambda runs after the argument's
    // temporary may be gone.
    return [p] { TPageFileManager(p, 2, "", "", "", false, 4096, 8, -1); };
  };
  EXPECT_EQ(ErrorOf(open(dir / "none.nvc2")),
            "File '" + (dir / "none.nvc2").string() + "' not found");
  WriteFileBytes(dir / "foreign.bin", std::string(5000, 'x'));
  EXPECT_EQ(ErrorOf(open(dir / "foreign.bin")), "File foreign.bin has corrupted header.");

  {
    ContainerFixture c;
    c.Close();
    std::string bytes = ReadFileBytes(c.path());
    // Changes one bit of the field at 28 without resealing, so the stored XOR no longer matches.
    bytes[kPart + 30] ^= 1;
    WriteFileBytes(c.path(), bytes);
    EXPECT_EQ(ErrorOf(open(c.path())),
              "TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted.");
    // Counts past the pages present are refused even with a matching check value.
    bytes[kPart + 30] ^= 1;
    PutU32At(bytes, kPart + 32, 100000);
    // With the check value right again, a refusal can come only from the count itself.
    ResealHeader(bytes, kPart);
    WriteFileBytes(c.path(), bytes);
    EXPECT_EQ(ErrorOf(open(c.path())),
              "TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted.");
  }
}

TEST(ContainerLayout, CreatingRefusesBadGeometry) {
  testsupport::TempDir dir;
  EXPECT_EQ(
      ErrorOf([&] { TPageFileManager(dir / "a", kModeCreate, "", "", "", false, 543, 8, -1); }),
      "TPageFileManager.Create - page size should be >= 544bytes .");
  EXPECT_EQ(
      ErrorOf([&] { TPageFileManager(dir / "a", kModeCreate, "", "", "", false, 4096, 0, -1); }),
      "TPageFileManager.Create - extent page count should be >= 1 Page.");
  // 380 is the 280-byte part header plus 100 bytes of data.
  EXPECT_EQ(ErrorOf([&] { TSFSHugeFile(dir / "a", 379, false, true, false); }),
            "File part size is too small. Minimal part size is 380");
  // The last argument lowers the smallest page size to 300, so a size refused by default is
  // accepted.
  EXPECT_NO_THROW(TPageFileManager(dir / "b", kModeCreate, "", "", "", false, 300, 8, -1, 300))
      << "the minimum is a parameter";
}

// The parameter is the number of foreign bytes put in front of the container.
class ForeignPrefix : public ::testing::TestWithParam<size_t> {};

// 65533 foreign bytes put "AAMV" across the first two reads of the start scan.
TEST_P(ForeignPrefix, AContainerAppendedToAnotherFileStillOpens) {
  ContainerFixture c;
  std::vector<int32_t> got;
  ASSERT_TRUE(c.space->GetPages(1, 1, got, false));
  TPageRecord page = c.pages->InitPageRecord();
  page.PageType = ptFileData;
  std::fill(page.Data.begin(), page.Data.end(), 0x5A);
  ASSERT_TRUE(c.pages->WritePage(page, got[0], {}, -1));
  c.Close();
  const std::string container = ReadFileBytes(c.path());
  WriteFileBytes(c.path(), std::string(GetParam(), 'F') + container);

  c.Reopen();
  EXPECT_EQ(c.pages->File().StartOffset(), static_cast<int64_t>(GetParam()));
  // The size counts neither the foreign bytes nor the 280-byte part header.
  EXPECT_EQ(c.pages->File().GetSize(), static_cast<int64_t>(container.size()) - 280);
  TPageRecord back = c.pages->InitPageRecord();
  ASSERT_TRUE(c.pages->ReadPage(back, got[0], false, {}, -1));
  // A 4096-byte page has a 32-byte header, which leaves 4064 bytes of data.
  EXPECT_EQ(back.Data, std::vector<uint8_t>(4064, 0x5A));
}

INSTANTIATE_TEST_SUITE_P(Offsets, ForeignPrefix, ::testing::Values(1000, 65533, 65535 + 100));

TEST(ContainerLayout, AFlippedDataByteFailsItsCheck) {
  ContainerFixture c;
  std::vector<int32_t> got;
  ASSERT_TRUE(c.space->GetPages(2, 1, got, false));
  for (uint8_t kind : {ckXor, ckCrc16}) {
    TPageRecord page = c.pages->InitPageRecord();
    page.PageType = ptFileData;
    page.CheckKind = kind;
    page.Data[7] = 42;
    // The check kind doubles as the index: got[0] becomes the XOR page and got[1] the CRC-16 page.
    ASSERT_TRUE(c.pages->WritePage(page, got[kind], {}, -1));
  }
  c.Close();
  std::string bytes = ReadFileBytes(c.path());
  // Hits data byte 100 of the XOR page: part header, then whole pages, then the 32-byte page
  // header. Page got[1] stays intact for comparison.
  bytes[kPart + size_t(got[0]) * 4096 + 32 + 100] ^= 0x10;
  WriteFileBytes(c.path(), bytes);
  c.Reopen();
  TPageRecord page = c.pages->InitPageRecord();
  EXPECT_FALSE(c.pages->ReadPage(page, got[0], false, {}, -1));
  EXPECT_EQ(c.pages->LastError(), sfsPageCheck);
  EXPECT_TRUE(c.pages->ReadPage(page, got[1], false, {}, -1)) << "a CRC-16 page reads";
  EXPECT_EQ(page.CheckKind, ckCrc16);
  EXPECT_EQ(page.Data[7], 42);
  // A page beyond the end fails while its header is read, which gives a different error code from
  // a failed check.
  EXPECT_FALSE(c.pages->ReadPage(page, 5000, false, {}, -1));
  EXPECT_EQ(c.pages->LastError(), sfsPageHeaderRead);
}

TEST(ContainerLayout, CheckValuesAreWordXorOrCrc16) {
  std::vector<uint8_t> data(4066);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31 + 7);
  // XOR takes whole 4-byte words and ignores the rest: 4066 leaves two bytes out, 10 covers 8, and
  // 3 has no word at all, so its value is 0.
  for (size_t length : {4064u, 3584u, 4066u, 10u, 3u}) {
    uint32_t expected = 0;
    for (size_t w = 0; w + 4 <= length; w += 4)
      expected ^= uint32_t(data[w]) | uint32_t(data[w + 1]) << 8 | uint32_t(data[w + 2]) << 16 |
                  uint32_t(data[w + 3]) << 24;
    EXPECT_EQ(PageCheckValue(ckXor, data.data(), length), expected) << length;
  }
  EXPECT_EQ(PageCheckValue(ckCrc16, reinterpret_cast<const uint8_t*>("123456789"), 9), 0xBB3Du);
  EXPECT_EQ(PageCheckValue(9, data.data(), 100), 0u);
  EXPECT_TRUE(PageCheckPasses(9, 12345, data.data(), 100)) << "an unknown kind always passes";
}

TEST(ContainerLayout, TheVolumeDecidesTheDefaultPartSize) {
  EXPECT_EQ(DefaultPartSize("/proc/self/status"), 2147483647) << "any other file system";
  // A path that does not exist must still yield a usable size.
  EXPECT_GE(DefaultPartSize("/no/such/folder/file"), kMinPartSize);
}

TEST(ContainerLayout, CreatingReplacesAWholeChainAndMemoryModeLeavesTheDiskAlone) {
  ContainerFixture c(4096, 8, 10000);
  std::vector<int32_t> got;
  ASSERT_TRUE(c.space->GetPages(8, 1, got, false));
  c.Close();
  ASSERT_TRUE(std::filesystem::exists(c.dir() / "store.nvc21"));
  const std::string before = ReadFileBytes(c.path());
  {
    TPageFileManager memory(c.path(), 2, "", "", "", true, 4096, 8, -1);
    // The one page of a new container plus two extents of 8.
    EXPECT_EQ(memory.PageCount(), 17);
    // Grows the container in memory. The block ends before the comparison, so a write made on
    // closing would show up too.
    ASSERT_TRUE(memory.AddPages(8));
  }
  EXPECT_EQ(ReadFileBytes(c.path()), before);
  TPageFileManager fresh(c.path(), kModeCreate, "", "", "", false, 4096, 8, -1);
  // Creating over an existing store must remove its later parts as well, or a stale store.nvc21
  // would stay behind.
  EXPECT_FALSE(std::filesystem::exists(c.dir() / "store.nvc21"));
  EXPECT_EQ(fresh.File().GetSize(), 256);
}

TEST(ContainerLayout, AStoredVersionIsKeptForLife) {
  ContainerFixture c;
  c.Close();
  std::string bytes = ReadFileBytes(c.path());
  // The version lies inside the range the XOR covers, hence the reseal after patching it.
  const float old = 2.6f;
  std::memcpy(bytes.data() + kPart + 12, &old, 4);
  ResealHeader(bytes, kPart);
  WriteFileBytes(c.path(), bytes);
  c.Reopen();
  EXPECT_FLOAT_EQ(c.pages->Version(), 2.6f);
  std::vector<int32_t> got;
  ASSERT_TRUE(c.space->GetPages(1, 1, got, false));  // saves the header
  c.Close();
  bytes = ReadFileBytes(c.path());
  EXPECT_EQ(std::memcmp(bytes.data() + kPart + 12, &old, 4), 0);
  EXPECT_EQ(U32At(bytes, kPart + 8), HeaderXor(bytes, kPart));
}

TEST(ContainerLayout, ASmallPartSizeSplitsTheFileIntoChainedParts) {
  testsupport::TempDir dir;
  const auto p = dir / "huge";
  {
    // A part of 380 bytes has room for 100 data bytes. The first write fills part 0 exactly and
    // opens no second part; byte 101 does. The files then measure 380 and 280 + 1 = 281 bytes.
    TSFSHugeFile file(p, 380, false, true, false);
    ASSERT_TRUE(file.Open(true, false));
    const std::string data(101, 'd');
    file.WriteBuffer(data.data(), 100);
    EXPECT_EQ(file.PartCount(), 1u);
    file.WriteBuffer(data.data(), 1);
    EXPECT_EQ(file.PartCount(), 2u);
    EXPECT_EQ(file.PartFileName(1), dir / "huge1");
  }
  const std::string part0 = ReadFileBytes(p);
  EXPECT_EQ(part0.size(), 380u);
  // The name ends at a zero byte, so reading it as a C string from byte 16 gives just the name.
  EXPECT_EQ(std::string(part0.c_str() + 16), "huge1");
  EXPECT_EQ(ReadFileBytes(dir / "huge1").size(), 281u);
}

TEST(ContainerLayout, PagesSpreadOverPartsReadBackAfterReopening) {
  // A part holds 10000 - 280 = 9720 data bytes. Page 2 spans bytes 8192 to 12287, so it straddles
  // the first two parts and must be put together from both.
  ContainerFixture c(4096, 8, 10000);
  std::vector<int32_t> got;
  ASSERT_TRUE(c.space->GetPages(20, 1, got, false));
  for (int32_t n : got) {
    TPageRecord page = c.pages->InitPageRecord();
    page.PageType = ptFileData;
    // Filling a page with its own number exposes pages that were swapped or written to the wrong
    // place.
    std::fill(page.Data.begin(), page.Data.end(), static_cast<uint8_t>(n));
    ASSERT_TRUE(c.pages->WritePage(page, n, {}, -1));
  }
  EXPECT_GT(c.pages->File().PartCount(), 5u);
  c.Reopen();
  // Reopen passes -1 as the part size, so the 10000 comes from the file.
  EXPECT_EQ(c.pages->File().PartSize(), 10000);
  for (int32_t n : got) {
    TPageRecord page = c.pages->InitPageRecord();
    ASSERT_TRUE(c.pages->ReadPage(page, n, false, {}, -1)) << n;
    EXPECT_EQ(page.Data[4000], static_cast<uint8_t>(n));
  }
}

TEST(ContainerLayout, RenamingMovesEveryPartAndRewritesTheChain) {
  ContainerFixture c(4096, 8, 10000);
  std::vector<int32_t> got;
  ASSERT_TRUE(c.space->GetPages(8, 1, got, false));
  c.Close();
  ASSERT_TRUE(std::filesystem::exists(c.dir() / "store.nvc21"));
  TSFSHugeFile file(c.path(), -1, false, true, false);
  // Works on a chain that is not open. The new part name must also go into the first part's
  // header, or the chain would break there.
  ASSERT_TRUE(file.RenameFile(c.dir() / "copy.nvc2"));
  EXPECT_FALSE(std::filesystem::exists(c.path()));
  EXPECT_FALSE(std::filesystem::exists(c.dir() / "store.nvc21"));
  EXPECT_EQ(std::string(ReadFileBytes(c.dir() / "copy.nvc2").c_str() + 16), "copy.nvc21");
  {
    TPageFileManager opened(c.dir() / "copy.nvc2", 0, "", "", "", false, 4096, 8, -1);
    EXPECT_GT(opened.File().PartCount(), 1u);
    EXPECT_EQ(opened.PageCount(), 17);
  }
  // A part whose file name differs from its header's spelling in case is still found.
  std::filesystem::rename(c.dir() / "copy.nvc21", c.dir() / "COPY.NVC21");
  EXPECT_GT(
      TPageFileManager(c.dir() / "copy.nvc2", 0, "", "", "", false, 4096, 8, -1).File().PartCount(),
      1u);
  std::filesystem::rename(c.dir() / "COPY.NVC21", c.dir() / "copy.nvc21");

  // An open chain renames in place and goes on working under the new names.
  TPageFileManager open(c.dir() / "copy.nvc2", 0x12, "", "", "", false, 4096, 8, -1);
  ASSERT_TRUE(open.RenameFile(c.dir() / "back.nvc2"));
  EXPECT_EQ(open.File().PartFileName(1), c.dir() / "back.nvc21");
  // Adding pages after the rename shows that the open parts can still be written.
  ASSERT_TRUE(open.AddPages(8));
  EXPECT_EQ(std::string(ReadFileBytes(c.dir() / "back.nvc2").c_str() + 16), "back.nvc21");
}

TEST(ContainerLayout, ANextPartNameIsAPlainFileNameOnly) {
  testsupport::TempDir dir;
  const auto p = dir / "a";
  {
    TSFSHugeFile file(p, 400, false, true, false);
    ASSERT_TRUE(file.Open(true, false));
    // Each part has 400 - 280 = 120 data bytes.
    file.SetSize(120 * 2);  // two parts
  }
  std::string bytes = ReadFileBytes(p);
  const std::string evil = "../a1";
  // The extra byte copies the closing zero, which cuts off what is left of the old name.
  std::memcpy(bytes.data() + 16, evil.c_str(), evil.size() + 1);
  WriteFileBytes(p, bytes);
  // The second argument of Open decides what a bad next name does: false fails the opening, true
  // keeps the parts reached so far, here just the first.
  TSFSHugeFile strict(p, -1, false, false, true);
  EXPECT_FALSE(strict.Open(false, false));
  TSFSHugeFile tolerant(p, -1, false, false, true);
  ASSERT_TRUE(tolerant.Open(false, true));
  EXPECT_EQ(tolerant.PartCount(), 1u);

  // A chain that names itself ends instead of looping.
  std::memcpy(bytes.data() + 16, "a", 2);
  WriteFileBytes(p, bytes);
  TSFSHugeFile looping(p, -1, false, false, true);
  ASSERT_TRUE(looping.Open(false, true));
  EXPECT_EQ(looping.PartCount(), 1u);
}

TEST(ContainerLayout, AnExclusiveOpenerLocksOthersOut) {
  ContainerFixture c;  // created: exclusive
  const std::string error =
      ErrorOf([&] { TPageFileManager(c.path(), 2, "", "", "", false, 4096, 8, -1); });
  EXPECT_NE(error.find("in use"), std::string::npos) << error;
  c.Reopen(2);  // shared
  EXPECT_NO_THROW(TPageFileManager(c.path(), 0, "", "", "", false, 4096, 8, -1));
  // Exclusive use is refused while somebody else has the file open, even if shared.
  EXPECT_FALSE(
      ErrorOf([&] { TPageFileManager(c.path(), 0x12, "", "", "", false, 4096, 8, -1); }).empty());
}

TEST(ContainerLayout, APasswordCiphersPagesUnderTheContainerKey) {
  ContainerFixture c(4096, 8, -1, "geheim");
  EXPECT_TRUE(c.pages->IsPasswordProtected());
  // 32 key bytes and a closing zero.
  ASSERT_EQ(c.pages->KeyText().size(), 33u);
  std::vector<int32_t> got;
  ASSERT_TRUE(c.space->GetPages(1, 1, got, false));
  TPageRecord page = c.pages->InitPageRecord();
  page.PageType = ptFileData;
  page.Cipher = pcRijndael;
  std::fill(page.Data.begin(), page.Data.end(), 7);
  ASSERT_TRUE(c.pages->WritePage(page, got[0], {}, -1));
  // WritePage enciphers in place, so a caller that still needs the plain data must keep a copy.
  EXPECT_NE(page.Data, std::vector<uint8_t>(page.Data.size(), 7))
      << "the caller's buffer holds the enciphered bytes";
  c.Reopen();
  TPageRecord back = c.pages->InitPageRecord();
  // With true as its third argument ReadPage returns the bytes as stored, which match what
  // WritePage left in page.Data; with false it deciphers them.
  ASSERT_TRUE(c.pages->ReadPage(back, got[0], true, {}, -1));
  EXPECT_EQ(back.Data, page.Data);
  ASSERT_TRUE(c.pages->ReadPage(back, got[0], false, {}, -1));
  EXPECT_EQ(back.Data, std::vector<uint8_t>(4064, 7));
}

}  // namespace
}  // namespace packages
