/*
 * Builds small archives with BuildArchive and checks that both layouts, compiled and V2, are
 * listed, extracted and rejected alike. The fixture's bool parameter picks the layout, and its
 * helpers send each call to the matching function, so one test body covers both. The directory is
 * walked from the last record to the first, which decides the order of the listing, which entry
 * counts as the first of an extension, and what is already on disk when an error stops the
 * extraction. The last two tests need no parameter: they read the trailer texts of a compiled
 * archive and decode single fields.
 */
#include "packages/tail_directory_archive.h"

#include <gtest/gtest.h>

#include "archive_writer.h"
#include "platform/contained_path.h"
#include "platform/memory_stream.h"
#include "platform/stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using packagestest::BuildArchive;
using packagestest::TestArchiveEntry;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

std::string AsText(const platform::TMemoryStream& stream) {
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

class TailDirectoryArchive : public ::testing::TestWithParam<bool> {
 protected:
  bool Compiled() const { return GetParam(); }
  // Each call overwrites the same file, so a test can work with only one archive from here at a
  // time.
  fs::path Write(const std::vector<TestArchiveEntry>& entries,
                 const std::vector<std::string>& texts = {}, int64_t headerSize = INT64_MIN) {
    const fs::path file = dir_.path() / (Compiled() ? "a.nvb3" : "a.nvb2");
    WriteFileBytes(file, BuildArchive(entries, Compiled(), texts, headerSize));
    return file;
  }
  void ExtractAll(const fs::path& file, const fs::path& to) {
    Compiled() ? ExtractCompiledArchive(file, to) : ExtractV2Archive(file, to);
  }
  void ExtractName(const fs::path& file, const std::string& name, const fs::path& to) {
    Compiled() ? ExtractCompiledArchiveFile(file, name, to) : ExtractV2ArchiveFile(file, name, to);
  }
  bool ByExt(const fs::path& file, const std::string& ext, platform::TStream& stream) {
    return Compiled() ? ExtractCompiledArchiveByExt(file, ext, stream)
                      : ExtractV2ArchiveByExt(file, ext, stream);
  }
  TArchiveLayout Layout() const {
    return Compiled() ? TArchiveLayout::alCompiled : TArchiveLayout::alV2;
  }
  testsupport::TempDir dir_;
};

TEST_P(TailDirectoryArchive, ExtractsEveryEntryByteEqual) {
  const std::string photo(300000, '\xAB');
  const fs::path file = Write({{"album.def", "", "<album/>"},
                               {"p1.jpg", "IMA_SRC", photo},
                               {"thumbs.zip", "", "PK\x03\x04zz"}});
  const fs::path out = dir_.path() / "out";
  ExtractAll(file, out);
  EXPECT_EQ(ReadFileBytes(out / "album.def"), "<album/>");
  EXPECT_EQ(ReadFileBytes(out / "IMA_SRC" / "p1.jpg"), photo);
  EXPECT_EQ(ReadFileBytes(out / "thumbs.zip"), "PK\x03\x04zz");

  const std::vector<TArchiveEntry> entries = ReadArchiveDirectory(file, Layout());
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Name, "thumbs.zip");  // the walk goes from the last record
  EXPECT_EQ(entries[1].Path, "IMA_SRC");
  // The entry written first comes last in the listing, and its data starts at offset 0.
  EXPECT_EQ(entries[2].Offset, 0);
}

TEST_P(TailDirectoryArchive, ExtractsEveryEntryOfAName) {
  const fs::path file =
      Write({{"album.def", "a", "first"}, {"other.txt", "", "x"}, {"album.def", "b", "second"}});
  const fs::path out = dir_.path() / "out";
  ExtractName(file, "album.def", out);
  EXPECT_EQ(ReadFileBytes(out / "a" / "album.def"), "first");
  EXPECT_EQ(ReadFileBytes(out / "b" / "album.def"), "second");
  EXPECT_FALSE(fs::exists(out / "other.txt"));
  ExtractName(file, "ALBUM.DEF", dir_.path() / "none");  // the name's case counts
  EXPECT_FALSE(fs::exists(dir_.path() / "none" / "a"));
}

TEST_P(TailDirectoryArchive, CopiesTheFirstEntryOfAnExtension) {
  const fs::path file =
      Write({{"album.def", "", "early"}, {"x.jpg", "", "j"}, {"late.def", "", "late"}});
  platform::TMemoryStream stream;
  stream.WriteBuffer("[", 1);
  // The walk meets late.def before album.def, so "first" means the last one in the file. The
  // extension matches whatever its case, unlike the name in ExtractName, and the data is appended
  // after the "[" already in the stream.
  EXPECT_TRUE(ByExt(file, ".DEF", stream));
  EXPECT_EQ(AsText(stream), "[late");
  platform::TMemoryStream none;
  EXPECT_FALSE(ByExt(file, ".zef", none));
  EXPECT_EQ(none.Size(), 0);
}

TEST_P(TailDirectoryArchive, EmptyArchiveHasNothing) {
  const fs::path file = Write({});
  ExtractAll(file, dir_.path() / "out");
  // Not even the destination folder is created when there is nothing to extract.
  EXPECT_FALSE(fs::exists(dir_.path() / "out"));
  platform::TMemoryStream stream;
  EXPECT_FALSE(ByExt(file, ".def", stream));
}

TEST_P(TailDirectoryArchive, EmptyEntryIsAnIntegrityError) {
  const fs::path file = Write({{"good.txt", "", "g"}, {"bad.txt", "", ""}, {"last.txt", "", "l"}});
  const fs::path out = dir_.path() / "out";
  try {
    // The walk writes last.txt, then meets the empty bad.txt and throws, so good.txt is not
    // reached.
    ExtractAll(file, out);
    FAIL() << "no error";
  } catch (const EArchiveError& error) {
    EXPECT_STREQ(error.what(), "Error de integridad:Tamaño de bad.txt es cero");
  }
  EXPECT_TRUE(fs::exists(out / "last.txt"));  // written before the error
  EXPECT_FALSE(fs::exists(out / "good.txt"));
  // Asking for good.txt alone fails too, because the walk has to pass bad.txt to get there. The
  // extension search below succeeds, since last.txt matches first.
  EXPECT_THROW(ExtractName(file, "good.txt", out), EArchiveError);
  platform::TMemoryStream stream;
  EXPECT_TRUE(ByExt(file, ".TXT", stream));
}

TEST_P(TailDirectoryArchive, DamagedDirectoriesFailBeforeAllocating) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string hugeCount = BuildArchive({{"a.txt", "", "abc"}}, Compiled());
  // The record count starts 86 bytes before the end in the compiled layout and 82 in V2. Setting
  // its fourth byte, the top one of the low 32 bits, turns a count of 1 into 0x7F000001, or
  // 2130706433.
  const size_t countAt = hugeCount.size() - (Compiled() ? 86 : 82);
  hugeCount[countAt + 3] = '\x7F';  // low 32 bits: about two thousand million records
  std::string hugeSize = BuildArchive({{"a.txt", "", "abc"}}, Compiled());
  // The data "abc" takes bytes 0 to 2, so the record starts at 3 and the changed byte is the one
  // at offset 6 within it.
  hugeSize[0 + 3 + 6] = '\x7F';  // the record's size field
  const Case cases[] = {
      {"too short", "short"},
      {"huge count", hugeCount},
      {"huge entry size", hugeSize},
      {"header size past the file", BuildArchive({{"a.txt", "", "abc"}}, Compiled(), {}, 1 << 20)},
      {"header size into the directory", BuildArchive({{"a.txt", "", "abc"}}, Compiled(), {}, 100)},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_.path() / "bad";
    WriteFileBytes(file, c.bytes);
    // The exact type matters: an attempt to allocate for the huge count would end in another
    // exception, such as std::bad_alloc, and fail here.
    EXPECT_THROW(ReadArchiveDirectory(file, Layout()), platform::EStreamError) << c.what;
    platform::TMemoryStream stream;
    EXPECT_THROW(ByExt(file, ".txt", stream), platform::EStreamError) << c.what;
  }
  // A negative header size is reported as EArchiveError, unlike the damage above.
  WriteFileBytes(dir_.path() / "neg", BuildArchive({{"a.txt", "", "abc"}}, Compiled(), {}, -5));
  platform::TMemoryStream stream;
  EXPECT_THROW(ByExt(dir_.path() / "neg", ".txt", stream), EArchiveError);
  EXPECT_THROW(ExtractAll(dir_.path() / "neg", dir_.path() / "o"), EArchiveError);
}

TEST_P(TailDirectoryArchive, StoredNamesStayInsideTheDestination) {
  for (const TestArchiveEntry& entry : std::vector<TestArchiveEntry>{
           {"evil.txt", "..\\..", "x"}, {"evil.txt", "/etc", "x"}, {"..\\evil.txt", "", "x"}}) {
    const fs::path file = Write({entry});
    // The destination is two levels deep so that "..\.." would lead back to the temporary folder
    // itself. The file would then appear as evil.txt there, which the last check rules out.
    // Backslashes count as separators in stored names.
    const fs::path out = dir_.path() / "deep" / "out";
    if (entry.Name.find("..") != std::string::npos) {
      // The name's folder part is dropped: the file lands in the destination.
      ExtractAll(file, out);
      EXPECT_TRUE(fs::exists(out / "evil.txt"));
    } else {
      EXPECT_THROW(ExtractAll(file, out), platform::EUnsafePath) << entry.Path;
    }
  }
  EXPECT_FALSE(fs::exists(dir_.path() / "evil.txt"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TailDirectoryArchive, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Compiled" : "V2"; });

TEST(CompiledArchiveInfo, ReadsTheTrailerTextsByOffset) {
  testsupport::TempDir dir;
  const fs::path file = dir.path() / "send.nvb3";
  WriteFileBytes(file, BuildArchive({{"album.zef", "", "z"}}, true,
                                    {"DIST01", "ORD42", "7", "PROD-123", "ED9", "COLLECTION1"}));
  TCompiledArchiveInfo info;
  ReadCompiledArchiveInfo(file, info);
  EXPECT_EQ(info.DistributorId, "DIST01");
  EXPECT_EQ(info.OrderNumber, "ORD42");
  EXPECT_EQ(info.ClientId, "7");
  EXPECT_EQ(info.ProductId, "PROD-123");
  EXPECT_EQ(info.EditionId, "ED9");
  // The text fills its field completely, so the reader has to stop at the field's width and not
  // look for a terminator.
  EXPECT_EQ(info.Collection, "COLLECTION1");  // 11 characters, no zero
}

TEST(ArchiveFieldToStr, StopsAtZeroAndDecodesCodePage) {
  // The explicit length keeps the zero and "cd" in the view; without it the view itself would end
  // at "ab" and the cut would go untested.
  EXPECT_EQ(ArchiveFieldToStr(std::string_view("ab\0cd", 5)), "ab");
  // The single byte 0xC1 becomes the two UTF-8 bytes of the accented capital.
  EXPECT_EQ(ArchiveFieldToStr("\xC1lbum"), "Álbum");
  EXPECT_EQ(ArchiveFieldToStr(""), "");
}

}  // namespace
}  // namespace packages
