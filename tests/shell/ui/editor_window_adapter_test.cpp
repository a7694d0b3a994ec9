/*
 * Checks the adapter that lets the shell drive the editor window. Product, resource addresses and
 * project go in through the adapter's setters and are read back from the shared editor facade and
 * the window's model, while exits and manual requests come out through its callbacks. The fixture
 * tests then open a template with OpenProject(): one cancels the wizard that appears, the other
 * writes the opened album as a PDF. The facade is a single instance, so an album left open in it
 * outlives the test that opened it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include "album/document/document.h"
#include "album/document/page.h"
#include "editor/facade/application_facade_he.h"
#include "editor/ui/composition/form_auto_fill.h"
#include "editor/ui/window/form_doc_he2.h"
#include "facade/facade_fixture.h"
#include "foundation/ui/scripted_dialog_runner.h"
#include "platform/ui/web_module_loader.h"
#include "shell/browser/catalogue_session.h"
#include "shell/catalogue/album.h"
#include "shell/ui/selection/form_sel_prods.h"
#include "shell/ui/wizard/editor_window_adapter.h"
#include "ui/ui_test_app.h"

namespace {

using shell::TEditorOpenMode;

TEST(EditorWindowAdapter, TheControllersRequestAndProductReachTheEditorWindow) {
  foundation::App();
  shell::TEditorWindowAdapter adapter;
  shell::TAlbum album("D1", "/tmp", "/tmp");
  shell::TSubAlbum& variant = album.AddVariant();
  variant.ProductCode = "C-20";
  variant.Description = "Tapa dura";
  variant.Pages = 20;
  album.AddVariant().ProductCode = "C-30";

  // The album holds two variants and the second argument picks one of them. The facade must
  // receive both, with C-20 as the chosen one.
  adapter.SetProduct(album, variant);
  adapter.SetResourceUrls({"a", "b", "c", "d"});
  adapter.SetProject("/p/viaje.nvc2", "P-1", "C-20", TEditorOpenMode::SavedProject);

  const editor::TProductSelection& product =
      editor::ApplicationFacadeHE::GetInstance().GetProduct();
  ASSERT_EQ(product.Variants.size(), 2u);
  EXPECT_EQ(product.Chosen.ProductCode, "C-20");
  EXPECT_EQ(product.Chosen.Description, "Tapa dura");
  EXPECT_EQ(product.Chosen.Pages, 20);
  const editor::TLoadRequest& request = adapter.Window().Model().Request();
  EXPECT_EQ(request.Kind, editor::TLoadKind::SavedProject);
  EXPECT_EQ(request.File, "/p/viaje.nvc2");
  EXPECT_EQ(request.ProductId, "P-1");
  EXPECT_EQ(request.CollectionPages[3], "d");
  EXPECT_EQ(adapter.OpenMode(), TEditorOpenMode::SavedProject);

  std::vector<int> exits;
  adapter.OnExit = [&](int code, bool&) { exits.push_back(code); };
  bool allow = true;
  // The exit is raised on the model, so the code 2 has to pass through the adapter to reach
  // OnExit. The handler leaves the flag as it was.
  adapter.Window().Model().OnExit(2, allow);
  EXPECT_EQ(exits, std::vector<int>{2});

  int manuals = 0;
  adapter.OnManualRequest = [&] { ++manuals; };
  // trigger() runs directly connected slots before it returns, so the count can be checked at
  // once.
  foundation::Child<QAction>(adapter.Window(), "miGuia")->trigger();
  EXPECT_EQ(manuals, 1);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// The editor window over the program's facade, in an installation of the edition "QUIRN",
// with a product template ready to open.
class EditorWindowAdapterComposition : public editortest::FacadeFixture {
 protected:
  EditorWindowAdapterComposition() {
    foundation::App();
    // Written in the constructor so that the file is in place before a test body hands its path to
    // a catalogue session or builds the adapter.
    testsupport::WriteFileBytes(Installation.Bin() / "connect.cfg", "[IDS]\r\nidProd=QUIRN\r\n");
  }
  // The test never receives the wizard from the adapter, so it is searched for among the
  // application's top-level windows. The cast gives null for windows of other classes, and a
  // hidden wizard is passed over; with no match the result is null.
  static editor::TFormAutoFill* ShownWizard() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* wizard = qobject_cast<editor::TFormAutoFill*>(widget);
          wizard && wizard->isVisible())
        return wizard;
    return nullptr;
  }
};

TEST_F(EditorWindowAdapterComposition, ACancelledCompositionShowsTheProductSelectionAgain) {
  // A modal window, such as the older wizard, is answered rather than waited for.
  foundation::TScriptedDialogRunner dialogs;
  const fs::path templateFile = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  shell::TCatalogueSession catalogue(Installation.Bin() / "connect.cfg");
  shell::TFormSelProds selection(catalogue);
  shell::TEditorWindowAdapter adapter;
  // The selection window is declared before the adapter and so is destroyed after it. Keep that
  // order, because the adapter shows this window again later.
  adapter.SetProductSelection(selection);
  std::vector<int> exits;
  adapter.OnExit = [&](int code, bool&) { exits.push_back(code); };
  shell::TAlbum album("D1", "/tmp", "/tmp");
  // A variant the catalogue sells, so that the options panel finds its page count.
  auto& variant = album.AddVariant();
  variant.Available = true;
  variant.Pages = 20;
  adapter.SetProduct(album, variant);
  adapter.SetProject(templateFile, "P-1", "C-20", TEditorOpenMode::AutomaticAlbum);
  adapter.OpenProject(false, dir_.path());
  editor::TFormAutoFill* wizard = ShownWizard();
  ASSERT_NE(wizard, nullptr) << "the installation's edition has the newer wizard";

  // The pointer is used again after this click, so the check below relies on a cancelled wizard
  // being hidden and not yet deleted.
  foundation::Child<QPushButton>(*wizard, "btncancel")->click();

  EXPECT_TRUE(selection.isVisible());
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_FALSE(adapter.Window().isVisible());
  EXPECT_TRUE(adapter.Window().isEnabled());
  EXPECT_EQ(editor::ApplicationFacadeHE::GetInstance().GetDocument(), nullptr);
  EXPECT_TRUE(exits.empty()) << "the start page stays away";
  // The adapter made this window visible again; it is hidden here so that it does not stay on
  // screen while the locals are torn down.
  selection.hide();
}

}  // namespace

namespace {

// The batch mode's output of the open album: a PDF of its pages, each at the page's size.
TEST_F(EditorWindowAdapterComposition, TheOpenAlbumIsWrittenAsAPdfOfItsPages) {
  foundation::TScriptedDialogRunner dialogs;
  const fs::path templateFile = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  shell::TEditorWindowAdapter adapter;
  shell::TAlbum album("D1", "/tmp", "/tmp");
  auto& variant = album.AddVariant();
  variant.Available = true;
  variant.Pages = 20;
  adapter.SetProduct(album, variant);
  // With NewAlbum the document is expected to exist as soon as OpenProject() returns, with no
  // wizard to answer first.
  adapter.SetProject(templateFile, "P-1", "C-20", TEditorOpenMode::NewAlbum);
  adapter.OpenProject(false, dir_.path());
  album::TDocument* document = editor::ApplicationFacadeHE::GetInstance().GetDocument();
  ASSERT_NE(document, nullptr);
  const fs::path pdf = dir_.path() / "salida" / "boda.pdf";
  fs::create_directories(pdf.parent_path());
  adapter.WritePdf(pdf);
  // The file is read back through the PDF module, so the checks concern what was written to disk
  // and not the adapter's own state.
  const std::unique_ptr<platform::IPdfDocument> read =
      platform::TWebModuleLoader::Get().NewPdfDocument();
  ASSERT_TRUE(read->Load(QString::fromStdString(pdf.string())));
  ASSERT_EQ(read->PageCount(), document->GetPageCount());
  // Points of 1/72 inch from the page's millimetres.
  const QSizeF first = read->PagePointSize(0);
  // An inch is 25.4 mm and 72 points, so a page 254 mm wide must read as 720 points. One point of
  // slack absorbs rounding.
  EXPECT_NEAR(first.width(), document->GetPage(0)->GetPageWidth() / 25.4 * 72, 1.0);
  EXPECT_NEAR(first.height(), document->GetPage(0)->GetPageHeight() / 25.4 * 72, 1.0);
  // Closes the album held by the shared facade, which would otherwise still have it when the next
  // test starts.
  adapter.CloseDocument();
}

}  // namespace
