/*
 * Checks the catalogue that is built from template packages in a folder tree instead of from a
 * service. The tests write small zip packages, load the tree and compare the albums, their
 * variants and the pictures copied into the cache. The second test repeats a load while file
 * operations fail one after another, to show that a picture is replaced whole or not at all.
 */
#include "shell/catalogue/package_catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failing_file_ops.h"
#include "packages/zip_archive.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// A template package holding the given entries.
void WritePackage(const fs::path& path,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
  // The source files stay on disk until after Close, so the archive may read them at any point up
  // to then.
  testsupport::TempDir sources;
  fs::create_directories(path.parent_path());
  packages::TZipArchive zip(path, packages::TZipArchive::omCreateOrModify);
  for (const auto& [name, bytes] : entries) {
    testsupport::WriteFileBytes(sources / name, bytes);
    zip.AddFile(name, sources / name, false);
  }
  zip.Close();
}

// Puts a variant into one line as pages/cover/code/price, so a whole album can be compared in a
// single check.
std::vector<std::string> Combinations(const TAlbum& album) {
  std::vector<std::string> out;
  for (const auto& v : album.Variants)
    out.push_back(std::to_string(v->Pages) + "/" + v->Cover + "/" + v->ProductCode + "/" +
                  std::to_string(v->Price));
  return out;
}

// Pages form the outer loop and covers the inner one, and the combinations are numbered from 1.
// For 20@30 and A@B, number 2 is 20/B and takes PRICE_2, number 4 is 30/B and takes PRICE_4, while
// 1 and 3 fall back on the general PRICE of 9,5, stored as 95000.
TEST(PackageCatalog, OffersEveryCombinationWithItsPrice) {
  testsupport::TempDir scan, cache;
  fs::create_directories(cache / "imgs");
  WritePackage(scan / "Libros" / "cuadrado.nvt2",
               {{"prodInfo.txt",
                 "[DATA]\r\nNAME=Cuadrado\r\nPAGS=20@30\r\nTAPAS=A@B\r\nPRICE=9,5\r\n"
                 "PROD_WIDTH=200\r\nDESC=Tapa dura\r\nISBOOK=1\r\nDIM= \r\n"
                 "[ARTICLE]\r\nPRICE_2=12.25\r\nPRICE_4=14\r\n"},
                {"ima_desc.png", "PNG bytes"}});
  WritePackage(scan / "Libros" / "sin_info.nvt2", {{"other.txt", "x"}});
  // An empty data section is enough for a product: the name comes from the file, and the page
  // count and the single variant come from defaults.
  WritePackage(scan / "Calendarios" / "pared.nvt2", {{"prodInfo.txt", "[DATA]\r\n"}});
  // Left over from an earlier load; as the package brings no picture, loading must remove this
  // one.
  testsupport::WriteFileBytes(cache / "imgs" / "pared.png", "stale");
  testsupport::WriteFileBytes(scan / "Libros" / "broken.nvt2", "not a zip");

  const TAlbumList albums = TPackageCatalog::Load(scan.path(), "2051", cache.path());
  ASSERT_EQ(albums.size(), 2u) << "packages without prodInfo.txt or damaged are left out";
  // The Calendarios folder comes before Libros, so the wall calendar is first although its package
  // was written last.
  const TAlbum& wall = *albums[0];
  const TAlbum& book = *albums[1];
  EXPECT_EQ(book.Name, "Cuadrado");
  EXPECT_EQ(book.Category, "Libros");
  EXPECT_EQ(book.ProductId, "cuadrado.nvt2");
  EXPECT_EQ(book.TemplatesFolder, scan / "Libros");
  EXPECT_TRUE(book.IsBook);
  EXPECT_FLOAT_EQ(book.Width, 20.0f);
  // The package gives no height, so this is the default; the width of 200 is divided by ten as in
  // the service catalogue.
  EXPECT_FLOAT_EQ(book.Height, 10.0f);
  EXPECT_EQ(Combinations(book), (std::vector<std::string>{
                                    "20/A/cuadrado.nvt2_1/95000", "20/B/cuadrado.nvt2_2/122500",
                                    "30/A/cuadrado.nvt2_3/95000", "30/B/cuadrado.nvt2_4/140000"}));
  EXPECT_EQ(book.MinPages, 20);
  EXPECT_EQ(book.MaxPages, 30);
  const TSubAlbum& first = *book.Variants[0];
  EXPECT_TRUE(first.Available) << "the batch mode offers its variants";
  EXPECT_FALSE(first.VisibleKinds[0]) << "a blank DIM hides the dimensions";
  EXPECT_TRUE(first.VisibleKinds[1]);
  EXPECT_TRUE(first.VisibleKinds[2]);
  EXPECT_FALSE(first.VisibleKinds[3]) << "no finish list: one blank entry";
  // A missing list still yields one entry holding a single blank, so the loops over combinations
  // run at least once.
  EXPECT_EQ(first.Finish, " ");
  EXPECT_EQ(testsupport::ReadFileBytes(cache / "imgs" / "cuadrado.png"), "PNG bytes");

  EXPECT_EQ(wall.Name, "pared");
  EXPECT_EQ(wall.PageCount, 1);
  ASSERT_EQ(wall.Variants.size(), 1u);
  EXPECT_EQ(wall.Variants[0]->Pages, 1) << "a blank page entry takes the album's page count";
  EXPECT_FALSE(fs::exists(cache / "imgs" / "pared.png")) << "a package without picture";
  // Only folders may lie directly in the cache, so a file left there from unpacking would show.
  for (const auto& entry : fs::directory_iterator(cache.path()))
    EXPECT_TRUE(entry.is_directory()) << "no leftover " << entry.path();
}

TEST(PackageCatalog, AFailedPictureWriteKeepsTheOldPictureAndTheProduct) {
  testsupport::TempDir scan, cache;
  fs::create_directories(cache / "imgs");
  WritePackage(scan / "Libros" / "cuadrado.nvt2",
               {{"prodInfo.txt", "[DATA]\r\nPAGS=20\r\n"}, {"ima_desc.png", "new picture"}});
  const fs::path picture = cache / "imgs" / "cuadrado.png";
  // Round n fails one file operation, and the rounds go on until one finishes without a failure.
  for (int n = 0;; ++n) {
    testsupport::WriteFileBytes(picture, "old picture");
    testsupport::TFailingNth ops(n);
    // Declared outside the block because the failing operations must be gone before the results
    // are read back.
    TAlbumList albums;
    {
      platform::TScopedFileOps scope(ops);
      albums = TPackageCatalog::Load(scan.path(), "2051", cache.path());
    }
    const std::string now = testsupport::ReadFileBytes(picture);
    if (!ops.Failed()) {
      EXPECT_EQ(albums.size(), 1u);
      EXPECT_EQ(now, "new picture");
      break;
    }
    // Both contents are allowed, as the fault may come before or after the new file has taken the
    // place of the old one. Anything else would be a half-written picture.
    EXPECT_TRUE(now == "old picture" || now == "new picture") << "step " << n;
    for (const auto& entry : fs::directory_iterator(cache.path()))
      EXPECT_TRUE(entry.is_directory()) << "step " << n << " left " << entry.path();
    for (const auto& entry : fs::directory_iterator(cache / "imgs"))
      EXPECT_EQ(entry.path(), picture) << "step " << n << " left a temporary";
  }
}

}  // namespace
}  // namespace shell
