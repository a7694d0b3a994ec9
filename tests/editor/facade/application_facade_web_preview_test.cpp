/*
 * Runs the facade's web preview export from an opened template to the finished zip and folder, and
 * reads both back. The kind of cover the album starts with decides the form: a single cover gives
 * numbered page pictures, a double cover gives the page-flip book with its configuration and
 * viewer files. The last test repeats the export under write failures over an earlier zip.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../persist/save_fault_check.h"
#include "facade_fixture.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;

// The entries of a zip with their compression methods, read by libzip itself.
std::vector<std::pair<std::string, int>> ZipEntries(const fs::path& file) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_RDONLY, &error);
  EXPECT_NE(archive, nullptr) << file;
  std::vector<std::pair<std::string, int>> entries;
  // The failed expectation above does not end the test, so an archive that did not open gives an
  // empty list, which no caller here accepts.
  if (!archive) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // The name belongs to the archive, so it is copied into the string before zip_close frees it.
    entries.emplace_back(stat.name, stat.comp_method);
  }
  zip_close(archive);
  return entries;
}

class FacadeWebPreview : public editortest::FacadeFixture {
 protected:
  fs::path Zip() const { return dir_ / "preview.zip"; }
  fs::path Folder() const { return dir_ / "preview"; }
};

TEST_F(FacadeWebPreview, AnAlbumWithoutADoubleCoverGivesOneStoredJpegPerPage) {
  Facade.OpenTemplate(MakeTemplate("boda", "id=T-1\r\n"), &Host, nullptr);
  Facade.ExportWebPreview(Zip(), Folder(), nullptr);
  // The list is compared unsorted, so the order of the pages in the zip counts too. The fixture's
  // default album is SC, EE, EE: three pages, 0.jpg to 2.jpg.
  EXPECT_EQ(ZipEntries(Zip()),
            (std::vector<std::pair<std::string, int>>{
                {"0.jpg", ZIP_CM_STORE}, {"1.jpg", ZIP_CM_STORE}, {"2.jpg", ZIP_CM_STORE}}));
  // The folder holds the same pictures as loose files; FF D8 are the two bytes that start a JPEG.
  for (const char* name : {"0.jpg", "1.jpg", "2.jpg"})
    EXPECT_EQ(testsupport::ReadFileBytes(Folder() / name).substr(0, 2), "\xFF\xD8") << name;
}

TEST_F(FacadeWebPreview, AnAlbumThatOpensWithADoubleCoverGivesThePageFlipBook) {
  // The viewer's files have to be in the installation before the export, because the zip is
  // expected to carry them beside the book.
  const fs::path viewer = Installation.Bin() / ".." / "recursos" / "swf_web";
  fs::create_directories(viewer);
  testsupport::WriteFileBytes(viewer / "pagora.html", "<html/>");
  testsupport::WriteFileBytes(viewer / "pagora.swf", "FWS");
  // One double cover and one spread give two cover halves and two body halves; with config.xml and
  // the two viewer files the zip has seven entries.
  Facade.OpenTemplate(MakeTemplate("boda", "id=T-1\r\n", {"DC", "EE"}), &Host, nullptr);
  Facade.ExportWebPreview(Zip(), Folder(), nullptr);
  std::vector<std::pair<std::string, int>> entries = ZipEntries(Zip());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{{"BODY_0.jpg", ZIP_CM_STORE},
                                                               {"BODY_1.jpg", ZIP_CM_STORE},
                                                               {"COVER_0.jpg", ZIP_CM_STORE},
                                                               {"COVER_1.jpg", ZIP_CM_STORE},
                                                               {"config.xml", ZIP_CM_STORE},
                                                               {"pagora.html", ZIP_CM_STORE},
                                                               {"pagora.swf", ZIP_CM_STORE}}));
  // The web book: 300 x 200.
  EXPECT_NE(testsupport::ReadFileBytes(Folder() / "config.xml").find("300"), std::string::npos);
}

TEST_F(FacadeWebPreview, EveryFailedWriteLeavesTheOldZipWhole) {
  Facade.OpenTemplate(MakeTemplate("boda", "id=T-1\r\n"), &Host, nullptr);
  testsupport::WriteFileBytes(Zip(), "the old preview");
  // The second function recognises a complete new zip by its three entries, one for each page of
  // the default album.
  persisttest::ExpectEachFailedWriteKeepsTheOldFile(
      Zip(), [&] { Facade.ExportWebPreview(Zip(), Folder(), nullptr); },
      [](const fs::path& zip) { return ZipEntries(zip).size() == 3; });
}

}  // namespace
