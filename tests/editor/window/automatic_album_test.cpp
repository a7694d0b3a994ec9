// An automatic album in the editor window's model: which wizard composes it and the ways back
// to the editor, with the wizards' windows played by the test.
#include <gtest/gtest.h>

#include "album/document/document.h"
#include "album/shapes/clipart_shape.h"
#include "editor/composition/auto_fill_old_wizard.h"
#include "editor/window/composition_windows.h"
#include "support/files.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using TAnswer = editor::IEditorPrompts::TAnswer;

// The wizards' windows as calls; the older wizard does what the test tells it and answers
// OldResult.
class TScriptedCompositionWindows : public editor::ICompositionWindows {
 public:
  fs::path Picker;
  fs::path Wizard;
  int OldResult = editor::TAutoFillOldWizard::kOk;
  bool WizardFails = false;
  // Runs inside RunOldWizard on the live album, before the answer is returned, so its changes are
  // there when the model reads the result.
  std::function<void(album::TDocument&)> OldWizardWork;
  std::vector<std::string> Calls;
  std::vector<int> OfferedPageCounts;
  std::vector<editor::TProductVariant> OfferedVariants;
  // Borrowed from the model and not owned. The tests compare its address, to see that the wizard
  // works on the editor's own album.
  album::TDocument* Document = nullptr;

  fs::path PickerFolder() const override { return Picker; }
  // Returns at once, as the newer wizard goes on running: a test then ends it by calling one of
  // the model's ways out.
  void RunWizard(const fs::path& folder, album::TDocument& document,
                 std::vector<editor::TProductVariant> variants, editor::TProductVariant) override {
    // Thrown before anything is recorded, so a failed start leaves no trace in Calls.
    if (WizardFails) throw std::runtime_error("no wizard");
    // Just the last folder name is kept, as the test directory's path is of no interest to the
    // expected lists.
    Calls.push_back("wizard in " + folder.filename().string());
    Document = &document;
    OfferedVariants = std::move(variants);
  }
  fs::path WizardFolder() const override { return Wizard; }
  // The older wizard is finished when this returns, and its answer is the return value, so the
  // model can show the editor within the same OpenProject.
  int RunOldWizard(const fs::path& folder, album::TDocument& document,
                   std::vector<int> pageCounts) override {
    Calls.push_back("old wizard in " + folder.filename().string());
    OfferedPageCounts = std::move(pageCounts);
    if (OldWizardWork) OldWizardWork(document);
    return OldResult;
  }
  void ExplorePhotos(const fs::path& folder) override {
    Calls.push_back("explore " + folder.filename().string());
  }
  void FocusEditor() override { Calls.push_back("focus"); }
};

// A product of an 8-page and two 10-page variants; the customer chose the hard cover of 8.
class AutomaticAlbum : public editortest::WindowFixture {
 protected:
  static constexpr int kPages = 8;
  static constexpr int kMorePages = 10;

  AutomaticAlbum() {
    // Both folders have to exist: the model does not explore a wizard folder that is missing.
    fs::create_directories(dir_ / "picker");
    fs::create_directories(dir_ / "wizard");
    Windows.Picker = dir_ / "picker";
    Windows.Wizard = dir_ / "wizard";
    Model->SetCompositionWindows(&Windows);
    Model->OnSelectProduct = [this] { ++Selections; };
    editor::TProductSelection product;
    // Two variants share 10 pages, with the soft cover listed first. Picking by page count alone
    // would give "Blanda 10", so the tests can see that the cover is kept.
    product.Variants = {Variant(kPages, "Dura"), Variant(kMorePages, "Blanda"),
                        Variant(kMorePages, "Dura")};
    product.Chosen = product.Variants[0];
    Facade.SetProduct(product);
  }
  static editor::TProductVariant Variant(int pages, const std::string& cover) {
    editor::TProductVariant variant;
    variant.Available = true;
    variant.Pages = pages;
    variant.Cover = cover;
    // The description, such as "Dura 8", is what the tests use to tell variants apart and what
    // appears in the window title.
    variant.Description = cover + " " + std::to_string(pages);
    return variant;
  }
  void OpenAutomaticAlbum(const std::string& edition) {
    editor::TLoadRequest request = Request(editor::TLoadKind::AutomaticAlbum, Template);
    request.EditionCode = edition;
    // The request has to be in place before OpenProject, which acts on it.
    Model->SetRequest(request);
    Model->OpenProject(false, dir_.path());
  }
  // The newer wizard running, as the edition that has it.
  void RunWizard() {
    OpenAutomaticAlbum("QUIRN");
    // A failed ASSERT leaves this helper only, not the test that called it.
    ASSERT_NE(Facade.GetDocument(), nullptr);
    ASSERT_EQ(Album().GetEditablePageCount(), kPages);
  }
  const std::string& ChosenDescription() { return Facade.GetProduct().Chosen.Description; }

  TScriptedCompositionWindows Windows;
  int Selections = 0;
};

TEST_F(AutomaticAlbum, TheEditionDecidesWhichWizardComposesIt) {
  // Only the exact code brings the newer wizard; the same letters in lower case get the older one,
  // as does an empty code.
  const struct {
    const char* Edition;
    std::vector<std::string> Calls;
    bool Shown;
    bool Enabled;
  } cases[] = {
      {"QUIRN", {"wizard in picker"}, false, false},
      {"TOVEL", {"old wizard in picker"}, true, true},
      {"", {"old wizard in picker"}, true, true},
      {"quirn", {"old wizard in picker"}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Edition);
    // The rows share one model and view, so each starts from no calls, a hidden window and an
    // enabled one.
    Windows.Calls.clear();
    View.Shown = false;
    View.Enabled = true;
    OpenAutomaticAlbum(c.Edition);
    EXPECT_EQ(Windows.Calls, c.Calls);
    // The older wizard has already answered by now and the editor is shown. The newer one is still
    // running, so the window stays hidden and disabled.
    EXPECT_EQ(View.Shown, c.Shown);
    EXPECT_EQ(View.Enabled, c.Enabled);
    EXPECT_EQ(Model->Reminder().Running(), c.Shown) << "the reminder starts with the editing";
    // Closes this row's album so that the next one starts without a document.
    Model->CloseDocument();
  }
}

TEST_F(AutomaticAlbum, TheNewerWizardIsGivenTheAlbumAndTheProduct) {
  RunWizard();
  EXPECT_EQ(Windows.Document, &Album());
  EXPECT_EQ(Windows.OfferedVariants.size(), 3u);
  EXPECT_TRUE(View.Title.starts_with(" Sin título    [Dura 8]")) << View.Title;
}

TEST_F(AutomaticAlbum, AWizardThatFailsToStartLeavesTheWindowEnabled) {
  Windows.WizardFails = true;
  editor::TLoadRequest request = Request(editor::TLoadKind::AutomaticAlbum, Template);
  request.EditionCode = "QUIRN";
  Model->SetRequest(request);
  // The exception reaches the caller, and the window must have been enabled again on the way.
  EXPECT_THROW(Model->OpenProject(false, dir_.path()), std::runtime_error);
  EXPECT_TRUE(View.Enabled) << "the next album would find it disabled for good";
}

TEST_F(AutomaticAlbum, EachWayOutOfTheWizardLeadsWhereItSays) {
  struct TCase {
    const char* Name;
    // The model's method that the wizard's button stands for, called through this pointer once the
    // wizard is running.
    void (editor::TEditorWindowModel::*Way)();
    // Given to the prompts as their replies; an empty list is for ways that need no scripted
    // answer.
    std::deque<TAnswer> Answers;
    bool AlbumOpen;
    bool Shown;
    std::vector<std::string> Calls;
    std::vector<int> Exits;
    int Selections;
    editor::TLoadKind Kind;
  };
  using M = editor::TEditorWindowModel;
  const std::vector<TCase> cases = {
      {"cancel closes the album and shows the product selection",
       &M::CloseAlbumAndSelectProduct,
       {},
       false,
       false,
       {},
       {},
       1,
       editor::TLoadKind::AutomaticAlbum},
      {"edit opens the composition in the editor",
       &M::EditComposition,
       {},
       true,
       true,
       {"explore wizard", "focus"},
       {},
       0,
       editor::TLoadKind::AutomaticAlbum},
      {"save asks for a name and reopens the saved project next time",
       &M::SaveComposition,
       {},
       true,
       true,
       {"explore wizard", "focus"},
       {},
       0,
       editor::TLoadKind::SavedProject},
      {"order saves and orders without the purchase confirmation",
       &M::OrderComposition,
       {TAnswer::Yes},
       true,
       false,
       {},
       {2},
       0,
       editor::TLoadKind::SavedProject},
      {"an order declined goes on editing",
       &M::OrderComposition,
       {TAnswer::No},
       true,
       true,
       {"explore wizard"},
       {},
       0,
       editor::TLoadKind::AutomaticAlbum},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // What the row before it recorded is wiped, as the checks below compare whole lists.
    Exits.clear();
    View.Shown = false;
    Selections = 0;
    Prompts = {};
    Prompts.Answers = c.Answers;
    Confirmation.Warnings.clear();
    // The row's index makes the name unique: the first is auto0.nvc2. A file saved by an earlier
    // row therefore cannot satisfy the exists check of a later one. The loop has to run by
    // reference for this subtraction to work.
    const fs::path target =
        dir_ / (std::string("auto") + std::to_string(&c - cases.data()) + ".nvc2");
    View.Files = {target};
    RunWizard();
    ASSERT_FALSE(View.Enabled) << "the editor waits for the wizard";
    // Drops the entry for the wizard's start, so the list holds just what the way out causes.
    Windows.Calls.clear();
    // The wizard chose more pages than the product had.
    Album().SetPageCount(kMorePages, nullptr, true);

    (Model.value().*c.Way)();

    EXPECT_EQ(Facade.GetDocument() != nullptr, c.AlbumOpen);
    EXPECT_EQ(View.Shown, c.Shown);
    EXPECT_TRUE(View.Enabled);
    // The reminder runs exactly when the editor is shown, which leaves it stopped after an order
    // or a cancel.
    EXPECT_EQ(Model->Reminder().Running(), c.Shown);
    EXPECT_EQ(Windows.Calls, c.Calls);
    EXPECT_EQ(Exits, c.Exits);
    EXPECT_EQ(Selections, c.Selections);
    EXPECT_EQ(Model->Request().Kind, c.Kind);
    EXPECT_TRUE(Confirmation.Warnings.empty()) << "no purchase confirmation";
    for (const std::string& shown : Prompts.Shown)
      EXPECT_FALSE(shown.starts_with("El proyecto actual parece dañado")) << shown;
    // Saving turns the request from the template into the saved file, so opening it again would
    // load the project instead of starting the wizard anew.
    if (c.Kind == editor::TLoadKind::SavedProject) {
      EXPECT_TRUE(fs::exists(target));
      EXPECT_EQ(Model->Request().File, target);
      EXPECT_EQ(Model->CurrentFile(), target);
    }
    // After a cancel there is no album left whose pages could be compared or which could be
    // closed.
    if (!c.AlbumOpen) continue;
    EXPECT_EQ(ChosenDescription(), "Dura 10") << "the variant of the album's pages, same cover";
    EXPECT_EQ(Model->Pages().ImageCount(), Album().GetPageCount()) << "thumbnails of every page";
    Model->CloseDocument();
    // The way out moved the choice to 10 pages. Without this the next row would not start from the
    // 8-page variant the table assumes.
    Facade.GetProduct().Chosen = Facade.GetProduct().Variants[0];
  }
}

TEST_F(AutomaticAlbum, TheEditorExploresTheWizardsFolderOnlyWhenItIsAnother) {
  // The picker's folder is the one already in use, so there is nothing else to explore and just
  // the focus follows.
  Windows.Wizard = Windows.Picker;
  RunWizard();
  Model->EditComposition();
  EXPECT_EQ(Windows.Calls, (std::vector<std::string>{"wizard in picker", "focus"}));
  Model->CloseDocument();
  // The list is compared whole, so the first half's calls must go before the second wizard starts.
  Windows.Calls.clear();
  // A folder that was not created is treated like the same folder: it is not explored.
  Windows.Wizard = dir_ / "gone";
  RunWizard();
  Model->EditComposition();
  EXPECT_EQ(Windows.Calls, (std::vector<std::string>{"wizard in picker", "focus"}));
}

TEST_F(AutomaticAlbum, TheOlderWizardsAlbumTakesTheVariantOfItsPageCount) {
  Windows.OldWizardWork = [](album::TDocument& document) {
    document.SetPageCount(kMorePages, nullptr, true);
  };
  OpenAutomaticAlbum("");
  // Three variants give two page counts, as the 10 they share is offered once.
  EXPECT_EQ(Windows.OfferedPageCounts, (std::vector<int>{kPages, kMorePages}));
  // The choice moves from 8 pages to 10 and keeps the hard cover, although the soft one comes
  // first in the list.
  EXPECT_EQ(ChosenDescription(), "Dura 10");
  EXPECT_EQ(View.Title, "[Dura 10]");
  EXPECT_TRUE(View.Shown);
  EXPECT_TRUE(Model->Reminder().Running());
}

TEST_F(AutomaticAlbum, CancelInTheOlderWizardLeavesANewEmptyAlbumOfTheSameTemplate) {
  // The start value cannot be a shape count, so the comparison below fails if the wizard's work
  // did not run.
  int shapesBefore = -1;
  Windows.OldResult = editor::TAutoFillOldWizard::kCancel;
  // Capturing by reference works because the lambda runs inside OpenAutomaticAlbum, while
  // shapesBefore is still alive.
  Windows.OldWizardWork = [&](album::TDocument& document) {
    shapesBefore = document.GetPage(1)->GetShapeCount();
    // The wizard leaves two marks, an extra shape and 10 pages. Neither may survive the cancel,
    // which shows that the album is built again and not just kept.
    document.GetPage(1)->AddShape(std::make_unique<album::TClipartShape>());
    document.SetPageCount(kMorePages, nullptr, true);
  };
  OpenAutomaticAlbum("");

  ASSERT_NE(Facade.GetDocument(), nullptr);
  EXPECT_EQ(Album().GetEditablePageCount(), kPages);
  EXPECT_EQ(Album().GetPage(1)->GetShapeCount(), shapesBefore);
  EXPECT_EQ(ChosenDescription(), "Dura 8");
  // The request becomes that of a plain new album on the same template, so it no longer stands for
  // an automatic one.
  EXPECT_EQ(Model->Request().Kind, editor::TLoadKind::NewAlbum);
  EXPECT_EQ(Model->Request().File, Template);
  // The wizard ran once and was not started again for the new album; the editor just takes the
  // focus.
  EXPECT_EQ(Windows.Calls, (std::vector<std::string>{"old wizard in picker", "focus"}));
  EXPECT_TRUE(View.Shown);
  EXPECT_TRUE(View.Enabled);
  EXPECT_TRUE(Model->Reminder().Running());
  EXPECT_TRUE(View.Title.starts_with(" Sin título")) << View.Title;
}

TEST_F(AutomaticAlbum, ABrokenTemplateFailsAsForAnAlbumBuiltByHand) {
  const fs::path broken = dir_ / "albumes" / "rota.nvt";
  // The folder must exist before the file can be written into it.
  fs::create_directories(broken.parent_path());
  testsupport::WriteFileBytes(broken, "not a template");
  Model->SetRequest(Request(editor::TLoadKind::AutomaticAlbum, broken));
  Model->OpenProject(false, dir_ / "albumes");
  // The template is found broken before a wizard is chosen, so neither of them is called.
  EXPECT_TRUE(Windows.Calls.empty());
  ASSERT_FALSE(Prompts.Shown.empty());
  EXPECT_TRUE(Prompts.Shown[0].starts_with("La plantilla del producto parece dañada"))
      << Prompts.Shown[0];
  // Opening the album removes the broken template from the folder.
  EXPECT_FALSE(fs::exists(broken));
  // The way back waits on a timer, so the test moves the clock forward by hand before it looks for
  // the exit.
  Timers.Advance(editor::TEditorWindowModel::kBackTimerMs);
  EXPECT_EQ(Exits, std::vector<int>{0});
}

}  // namespace
