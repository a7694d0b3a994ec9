/*
 * Checks how the window model opens and closes projects: new albums, stored projects and files
 * that cannot be read. Each test sets a request on the model, lets it open the project, and then
 * looks at what the fixture's view, prompts, mails and exits have recorded. A failed open shows
 * its message first and leaves through a timer, so those tests advance the clock before they
 * expect an exit code.
 */
#include <gtest/gtest.h>

#include "album/document/document.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "support/files.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

class ProjectLoading : public editortest::WindowFixture {};

TEST_F(ProjectLoading, ANewAlbumOpensUntitledAndShowsTheWindow) {
  OpenNewAlbum();
  ASSERT_NE(Facade.GetDocument(), nullptr);
  EXPECT_TRUE(View.Shown);
  EXPECT_EQ(Model->ProjectName(), "Sin título");
  EXPECT_TRUE(View.Title.starts_with(" Sin título")) << View.Title;
  EXPECT_TRUE(Model->Reminder().Running());
  // The page list has one item for each page of the album.
  EXPECT_EQ(Model->Pages().ItemCount(), Album().GetPageCount());
  EXPECT_TRUE(View.BookCommands) << "the first page is a cover";
}

TEST_F(ProjectLoading, AStoredProjectTakesItsPageThumbnailsFromTheStore) {
  OpenNewAlbum();
  const fs::path store = dir_ / "viaje.nvc2";
  Facade.SaveProject(store, false);
  // The saved album is closed so that what follows can come only from the store file.
  Model->CloseDocument();
  // Pages that were rendered would show this red in the list.
  platform::TBitmap32 marker(40, 30);
  marker.Clear(0xFFFF0000);
  // Runs while the project is being opened and paints each page's own thumbnail red. A list filled
  // from the pages would therefore turn red, while one filled from the store does not.
  Model->OnDocumentBound = [&](album::TDocument& document) {
    for (int i = 0; i < document.GetPageCount(); ++i) document.GetPage(i)->SetThumbnail(&marker);
  };
  Model->SetRequest(Request(editor::TLoadKind::SavedProject, store));
  Model->OpenProject(false, dir_.path());

  ASSERT_NE(Facade.GetDocument(), nullptr);
  ASSERT_EQ(Model->Pages().ImageCount(), Album().GetPageCount());
  for (int i = 0; i < Model->Pages().ImageCount(); ++i) {
    const platform::TBitmap32& image = Model->Pages().Image(i)->Bitmap;
    // An empty thumbnail has no centre pixel to read, so the size is asserted first.
    ASSERT_GT(image.Width(), 0);
    EXPECT_NE(image.Pixel(image.Width() / 2, image.Height() / 2), 0xFFFF0000u) << "page " << i;
  }
  // The project is named after the store file without its extension.
  EXPECT_EQ(Model->ProjectName(), "viaje");
  EXPECT_TRUE(View.SaveButton);
}

TEST_F(ProjectLoading, AFailedTemplateReportsAndGoesBackToTheStartPage) {
  struct TCase {
    const char* Name;
    bool BatchMode;
    bool InTemplatesFolder;
    bool Deleted;
  };
  // The file is deleted only if both conditions hold: it lies in the templates folder and the run
  // is not a batch. The second and third rows each break one of them.
  const std::vector<TCase> cases = {
      {"a downloaded template is deleted", false, true, true},
      {"the batch input is the only copy", true, true, false},
      {"a template outside the downloads is kept", false, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path templates = dir_ / "albumes";
    const fs::path folder = c.InTemplatesFolder ? templates : dir_ / "otros";
    fs::create_directories(folder);
    fs::create_directories(templates);
    const fs::path broken = folder / "rota.nvt";
    testsupport::WriteFileBytes(broken, "not a template");
    // Records of the previous row are cleared, because the checks below read them by position and
    // count.
    Prompts = {};
    Mails.clear();
    Exits.clear();
    Model->SetRequest(Request(editor::TLoadKind::NewAlbum, broken));
    // The second argument is the downloads folder against which the template's location is judged;
    // it stays the same even when the file lies in "otros".
    Model->OpenProject(c.BatchMode, templates);

    ASSERT_FALSE(Prompts.Shown.empty());
    EXPECT_EQ(Prompts.Shown[0],
              "La plantilla del producto parece dañada y no se puede abrir.\r\nDebe descargarse "
              "de nuevo el producto");
    ASSERT_EQ(Mails.size(), 2u);
    EXPECT_TRUE(Mails[1].ends_with("nvt unpack error:333")) << Mails[1];
    EXPECT_EQ(fs::exists(broken), !c.Deleted);
    // No exit may be recorded before the timer has run: the window reports the failure and goes
    // back only when the back timer fires.
    EXPECT_TRUE(Exits.empty());
    Timers.Advance(editor::TEditorWindowModel::kBackTimerMs);
    EXPECT_EQ(Exits, std::vector<int>{0});
    EXPECT_FALSE(View.Shown);
  }
}

TEST_F(ProjectLoading, ADamagedProjectReportsAndGoesBackToTheStartPage) {
  const fs::path broken = dir_ / "roto.nvc2";
  // The content is not a store at all, so the open fails before any document reaches the facade.
  testsupport::WriteFileBytes(broken, "not a store");
  Model->SetRequest(Request(editor::TLoadKind::SavedProject, broken));
  Model->OpenProject(false, dir_.path());
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_TRUE(
      Prompts.Shown[0].starts_with("El fichero parece dañado y no se puede abrir.\r\nError:"))
      << Prompts.Shown[0];
  Timers.Advance(editor::TEditorWindowModel::kBackTimerMs);
  EXPECT_EQ(Exits, std::vector<int>{0});
  EXPECT_EQ(Facade.GetDocument(), nullptr);
}

TEST_F(ProjectLoading, BackFromAnUnchangedProjectClosesItWithCodeZero) {
  OpenSavedProject();
  Model->BackCommand();
  // An unchanged project has nothing to save, so one command is enough and the exit is recorded
  // without advancing the timers.
  EXPECT_EQ(Exits, std::vector<int>{0});
  EXPECT_EQ(Facade.GetDocument(), nullptr);
  EXPECT_FALSE(View.Shown);
  EXPECT_FALSE(Model->Reminder().Running());
}

TEST_F(ProjectLoading, BrokenClipartsAndShapesAreRemovedWithANoticeEach) {
  OpenSavedProject();
  album::TPage& page = *Album().GetPage(1);
  const int shapes = page.GetShapeCount();
  // Shapes made with their default constructor have no content behind them, which is what makes
  // both count as broken.
  page.AddShape(std::make_unique<album::TClipartShape>());
  page.AddShape(std::make_unique<album::TFormaShape>());
  // The check for broken shapes is part of saving, so asking to save is enough to have them
  // removed.
  Model->SaveWithQuestion({});
  EXPECT_EQ(page.GetShapeCount(), shapes);
  // Saving may show more texts afterwards, so only the first two are fixed.
  ASSERT_GE(Prompts.Shown.size(), 2u);
  // The notice for the forma comes first although the clipart was added first, so the order
  // follows the kind of shape and not its place on the page.
  EXPECT_EQ(Prompts.Shown[0], "Se ha encontrado una forma errónea en la página " +
                                  page.GetPageLabel() + "\r\nEl objecto ha sido eliminado");
  EXPECT_EQ(Prompts.Shown[1], "Se ha encontrado un clipart erróneo en la página " +
                                  page.GetPageLabel() + "\r\nEl clipart ha sido eliminado");
}

}  // namespace
