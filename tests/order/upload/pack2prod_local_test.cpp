// The upload in local mode: the compiled package as one file, read back by a reader of the test's
// own and by the project's package readers.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "packages/tail_directory_archive.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "upload_fixture.h"

namespace order {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;

// crc32_z returns the finished CRC-32, its last inversion included, while the package stores the
// register without that inversion and TUploadResult reports it the same way. That is why the tests
// compare with ~Crc32, or expect all ones where the register is 0.
uint32_t Crc32(std::string_view bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

// Ten images and three fixed files make 13 records. The sources are read before the run because a
// successful upload removes the images, the preview and the definition.
TEST(Pack2ProdLocal, WritesOneCompiledPackageWithItsDirectoryTrailerAndRegister) {
  UploadFixture f;
  f.AddImages(10);
  const auto files = f.PackageFiles();
  // "album.zef" is made by the upload and does not exist yet, so it gets an empty entry here. This
  // keeps expected[i] in step with files[i] and with record i.
  std::vector<std::string> expected;
  for (const auto& [path, folder] : files)
    expected.push_back(fs::exists(path) ? ReadFileBytes(path) : std::string());
  const std::string definition = ReadFileBytes(f.Work() / "album.def");

  const TUploadResult result = f.Run(true);
  ASSERT_TRUE(result.Success) << result.Log;
  EXPECT_TRUE(result.Errors.empty());
  const std::string bytes = ReadFileBytes(f.Joined());
  const TReadPackage package = TReadPackage::Parse(bytes);

  EXPECT_EQ(package.Count, 13);
  // 60 bytes for each record plus the 86-byte trailer without its 4-byte register: 780 + 82 = 862.
  EXPECT_EQ(package.HeaderSize, 60 * 13 + 82);
  // Stops the test on a wrong count, because the loop indexes Records by the positions in files.
  ASSERT_EQ(package.Records.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    const TReadPackage::TRecord& record = package.Records[i];
    EXPECT_EQ(record.Name, files[i].first.filename().string()) << i;
    EXPECT_EQ(record.Folder, files[i].second) << i;
    EXPECT_EQ(record.Size, static_cast<int64_t>(record.Data.size())) << i;
    // The zipped definition's bytes cannot be known beforehand, so this record is checked below by
    // unpacking it.
    if (record.Name != "album.zef") {
      EXPECT_EQ(record.Data, expected[i]) << record.Name;
    }
  }
  testsupport::TempDir read;
  // Record 10 is "album.zef", right after images 0 to 9.
  EXPECT_EQ(ZippedDefinition(package.Records[10].Data, read.path()), definition);

  // The stored register is the running CRC register over the bytes before it, not inverted.
  const std::string before = bytes.substr(0, bytes.size() - 4);
  EXPECT_EQ(package.StoredRegister, ~Crc32(before));
  // If the register over the earlier bytes is R, the last four bytes hold R itself, lowest byte
  // first. Running the CRC on through them brings the register to 0, which the final inversion
  // turns into 0xFFFFFFFF.
  EXPECT_EQ(Crc32(bytes), 0xFFFFFFFFu) << "a good package's CRC-32 is all ones";
  EXPECT_EQ(result.CrcRegister, 0u);

  // The project's own readers take it as a compiled package.
  const std::vector<packages::TArchiveEntry> entries =
      packages::ReadArchiveDirectory(f.Joined(), packages::TArchiveLayout::alCompiled);
  ASSERT_EQ(entries.size(), 13u);
  // This reader's list begins with the record stored last: "FONTS.DAT" is number 13 in files.
  EXPECT_EQ(entries.front().Name, "FONTS.DAT");
  packages::TCompiledArchiveInfo info;
  packages::ReadCompiledArchiveInfo(f.Joined(), info);
  EXPECT_EQ(info.DistributorId, "DIST7");
  EXPECT_EQ(info.OrderNumber, "4711");
  EXPECT_EQ(info.ClientId, "815");
  EXPECT_EQ(info.ProductId, "P12");
  EXPECT_EQ(info.EditionId, "ED3");
  EXPECT_EQ(info.Collection, "COL-A4");

  EXPECT_EQ(result.Messages(), (std::vector<int>{1005, 1004, 1006, 1003}))
      << "local mode sends nothing, so no transfer progress";
  // What the package holds is gone from the work folder; the font file stays.
  for (const auto& [path, folder] : files)
    EXPECT_EQ(fs::exists(path), path.filename() == "FONTS.DAT") << path;
  EXPECT_FALSE(fs::exists(f.Work() / "album.def"));
}

// Images larger than the blocks they are read in: each kept whole, the register over all.
TEST(Pack2ProdLocal, ImagesOfManyBlocksKeepTheirBytesAndTheRegister) {
  UploadFixture f;
  // The sizes are 2621440, 2622440 and 2623440 bytes, as each further image grows by 1000.
  f.AddImages(3, (5 << 20) / 2);
  std::vector<std::string> expected;
  for (const auto& [path, folder] : f.PackageFiles())
    if (folder == "IMA_SRC") expected.push_back(ReadFileBytes(path));
  const TUploadResult result = f.Run(true);
  ASSERT_TRUE(result.Success) << result.Log;
  const std::string bytes = ReadFileBytes(f.Joined());
  const TReadPackage package = TReadPackage::Parse(bytes);
  // Images lead the package, so expected[i] belongs to record i.
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(package.Records[i].Data, expected[i]) << i;
  EXPECT_EQ(Crc32(bytes), 0xFFFFFFFFu);
  EXPECT_EQ(result.CrcRegister, 0u);
}

TEST(Pack2ProdLocal, AnEmptyQueueGivesTheFixedFilesAndTheTrailer) {
  UploadFixture f;
  const TUploadResult result = f.Run(true);
  ASSERT_TRUE(result.Success) << result.Log;
  const TReadPackage package = TReadPackage::Parse(ReadFileBytes(f.Joined()));
  EXPECT_EQ(package.Count, 3);
  // 3 * 60 + 82 = 262, the same sum as for a full package but without image records.
  EXPECT_EQ(package.HeaderSize, 262);
  EXPECT_TRUE(result.Logged("terminated and no more files"));
}

TEST(Pack2ProdLocal, TrailerTextsFillTheirFieldsAndAreCut) {
  struct Case {
    const char* value;
    std::string stored;
  };
  // A field is 11 bytes wide: "?" is padded with ten zeros, 11 characters fill it, and 15 are cut
  // to the first 11. The accented text takes three bytes once converted, so eight zeros follow.
  const std::vector<Case> cases = {
      {"?", std::string("?") + std::string(10, '\0')},
      {"12345678901", "12345678901"},  // no room for a terminating zero
      {"123456789012345", "12345678901"},
      {"Año", std::string("A\xF1o") + std::string(8, '\0')},  // Windows-1252
  };
  for (const Case& c : cases) {
    UploadFixture f;
    TPackageTexts texts = f.Texts();
    texts.ProductCode = c.value;
    texts.OrderNumber = c.value;
    const TUploadResult result = f.Run(true, {}, texts);
    ASSERT_TRUE(result.Success) << c.value << result.Log;
    const TReadPackage package = TReadPackage::Parse(ReadFileBytes(f.Joined()));
    // The order number is the second field and the product code the sixth.
    EXPECT_EQ(package.Texts[1], c.stored) << c.value;
    EXPECT_EQ(package.Texts[5], c.stored) << c.value;
    EXPECT_EQ(package.Texts[0], std::string("DIST7") + std::string(6, '\0'));
  }
}

// n chooses which file operation fails. It rises until a run ends without the failure having been
// triggered, so each operation the upload makes has had its turn, and that last run must succeed.
// The limit of 400 keeps the loop finite.
TEST(Pack2ProdLocal, EachFailedWriteLeavesTheOldPackageAndLosesNoFile) {
  const std::string old = "the package of an earlier attempt";
  bool failedAll = false;
  for (int n = 0; !failedAll && n < 400; ++n) {
    UploadFixture f;
    f.AddImages(3);
    // Written before the failing operations are installed, so that this setup does not use up the
    // count.
    testsupport::WriteFileBytes(f.Joined(), old);
    testsupport::TFailingNth ops(n);
    TUploadResult result;
    {
      // The inner block limits the failing operations to the upload; the checks below read the
      // folder after the scope has ended.
      platform::TScopedFileOps scoped(ops);
      result = f.Run(true);
    }
    if (!ops.Failed()) {
      failedAll = true;
      EXPECT_TRUE(result.Success) << result.Log;
      continue;
    }
    EXPECT_FALSE(result.Success) << "write " << n;
    // A failure after the rename (the folder's sync) leaves the whole new package.
    const std::string bytes = ReadFileBytes(f.Joined());
    // Either the old text is untouched or the file is a complete new package. A half-written one
    // matches neither side.
    EXPECT_TRUE(bytes == old || Crc32(bytes) == 0xFFFFFFFFu) << "write " << n;
    // "album.zef" is left out because the upload makes it from the definition; the source files
    // must still be there for another attempt.
    for (const auto& [path, folder] : f.PackageFiles())
      if (path.filename() != "album.zef") {
        EXPECT_TRUE(fs::exists(path)) << path << " write " << n;
      }
    EXPECT_TRUE(fs::exists(f.Work() / "album.def")) << "write " << n;
    std::vector<fs::path> left;
    // The dot at the end of the prefix keeps "send.nvb3" itself out of the list.
    for (const auto& entry : fs::directory_iterator(f.Work()))
      if (entry.path().filename().string().starts_with("send.nvb3.")) left.push_back(entry.path());
    EXPECT_TRUE(left.empty()) << "a temporary stays after write " << n;
  }
  EXPECT_TRUE(failedAll) << "the upload makes more writes than the test tries";
}

TEST(Pack2ProdLocal, MissingOrEmptyFilesFailTheUploadWithTheirTexts) {
  struct Case {
    const char* name;
    const char* remove;  // a fixed file taken away
    bool emptyImage;
    std::string error;  // the error text's beginning
  };
  const std::vector<Case> cases = {
      {"empty image", "", true, "Error de envio: 4711,op.size=0,"},
      {"no definition", "album.def", false, "Error de envio: 4711,deffile"},
      {"no preview", "thumbs.zip", false, "Error de envio: 4711,thumbsfile"},
      {"no fonts", "FONTS.DAT", false, "Error de envio: 4711,fontsfile"},
  };
  for (const Case& c : cases) {
    UploadFixture f;
    f.AddImages(2);
    if (c.emptyImage) testsupport::WriteFileBytes(f.Work() / "HIGHRES" / "page_2.jpg", "");
    // An empty name means that nothing is removed. Without this test the path would be the work
    // folder itself.
    if (*c.remove) fs::remove(f.Work() / c.remove);
    const TUploadResult result = f.Run(true);
    EXPECT_FALSE(result.Success) << c.name;
    ASSERT_EQ(result.Errors.size(), 1u) << c.name << result.Log;
    EXPECT_TRUE(result.Errors[0].starts_with(c.error)) << c.name << ": " << result.Errors[0];
    // No earlier package was placed here, so a failed upload must not create one.
    EXPECT_FALSE(fs::exists(f.Joined())) << c.name;
    EXPECT_NE(result.CrcRegister, 0u) << c.name << ": the register never passes for a good one";
    // 1003 ends the messages of a failed upload just as it ends those of a good one.
    EXPECT_EQ(result.Messages().back(), 1003) << c.name;
  }
}

}  // namespace
}  // namespace order
