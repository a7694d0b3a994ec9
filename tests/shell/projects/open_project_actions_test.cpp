/*
 * Checks the static helpers behind opening a project: the texts shown to the user, and the
 * deletion, repair and restore check of a file. The text cases compare whole strings byte for
 * byte, with accents written as UTF-8 escapes. The file cases each create their own ProjectFiles,
 * so they work on real files in a temporary folder and share no state.
 */
#include <gtest/gtest.h>

#include "packages/package.h"
#include "project_files_fixture.h"
#include "shell/projects/open_project_actions.h"
#include "shell/projects/open_project_error.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

TEST(OpenProjectActionsTest, ConversionNotices) {
  struct Case {
    const char* file;
    const char* notice;  // nullptr: none
  };
  // The extension picks the notice, whatever its case, as NVB2 shows; nvc2 is the format being
  // saved to, so it has none. The wording is not uniform: the nvc text begins with an unaccented
  // "Esta" and only the nvb3 text has a dot inside the brackets.
  const Case cases[] = {
      {"/p/a.nvc",
       "Esta abriendo un proyecto en formato antiguo (nvc).\r\nEl programa lo convertir\xC3\xA1 a "
       "un formato nuevo en el\r\nmomento de grabar con extensi\xC3\xB3n \".nvc2\""},
      {"/p/a.NVB2",
       "Est\xC3\xA1 abriendo un proyecto en formato compactado (nvb2).\r\nEl programa lo "
       "convertir\xC3\xA1 a un formato editable en el\r\nmomento de grabar con extensi\xC3\xB3n "
       "\".nvc2\""},
      {"/p/a.nvb3",
       "Est\xC3\xA1 abriendo un proyecto en formato compactado (.nvb3).\r\nEl programa lo "
       "convertir\xC3\xA1 a un formato editable en el\r\nmomento de grabar con extensi\xC3\xB3n "
       "\".nvc2\""},
      {"/p/a.nvc2", nullptr},
  };
  for (const Case& c : cases) {
    const auto notice = TOpenProjectActions::ConversionNotice(c.file);
    // Fatal, so that a missing notice is not dereferenced below.
    ASSERT_EQ(notice.has_value(), c.notice != nullptr) << c.file;
    if (c.notice) {
      EXPECT_EQ(*notice, c.notice) << c.file;
    }
  }
}

TEST(OpenProjectActionsTest, QuestionsNameTheFileBeforeASecondQuestionMark) {
  EXPECT_EQ(TOpenProjectActions::DeleteQuestion("/p/viaje.nvc2"),
            "\xC2\xBF"
            "Eliminar el archivo?/p/viaje.nvc2?");
  EXPECT_EQ(TOpenProjectActions::RepairQuestion("/p/viaje.nvc2"),
            "\xC2\xBFIntentar reparar y compactar el archivo?/p/viaje.nvc2?");
  EXPECT_EQ(TOpenProjectActions::Hint("photobook"),
            "Selecciona un proyecto de photobook y pulsa \"Siguiente\" para continuar");
}

TEST(OpenProjectActionsTest, DeleteRemovesTheFileOrSaysWhy) {
  ProjectFiles files;
  const fs::path file = files.FileInFolder("viaje.nvc2");
  TOpenProjectActions::Delete(file);
  EXPECT_FALSE(fs::exists(file));
  // Deleting a file that is already gone is reported as an error, not passed over.
  EXPECT_THROW(TOpenProjectActions::Delete(file), EOpenProjectError);
}

TEST(OpenProjectActionsTest, RepairWorksOnProjectStoresOnly) {
  ProjectFiles files;
  const fs::path legacy = files.FileInFolder("antiguo.nvc", "old bytes");
  // An empty result means that no repair was tried, unlike a result whose Done is false. The
  // file's bytes must be untouched, and the progress callback may be null here.
  EXPECT_EQ(TOpenProjectActions::Repair(legacy, nullptr), std::nullopt);
  EXPECT_EQ(testsupport::ReadFileBytes(legacy), "old bytes");

  const fs::path store = files.Store("viaje", {"TAPA.jpg", "1.jpg"});
  std::vector<int> seen;
  const auto result =
      TOpenProjectActions::Repair(store, [&](int percent) { seen.push_back(percent); });
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->Done) << result->Log;
  for (int percent : seen) EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
  // Both page thumbnails must survive the compacting.
  EXPECT_EQ(packages::TPackage::CountStoreFiles(store, "THUMBS", "*.*"), 2);
}

TEST(OpenProjectActionsTest, OnlyAStoreWithAnInterruptedSaveCanBeRestored) {
  ProjectFiles files;
  // A store saved without interruption, a file that is no package and a missing file all answer
  // false instead of throwing.
  EXPECT_FALSE(TOpenProjectActions::CanRestore(files.Store("viaje", {"TAPA.jpg"})));
  EXPECT_FALSE(TOpenProjectActions::CanRestore(files.FileInFolder("antiguo.nvc")));
  EXPECT_FALSE(TOpenProjectActions::CanRestore(files.Folder() / "gone.nvc2"));
}

}  // namespace
}  // namespace shell
