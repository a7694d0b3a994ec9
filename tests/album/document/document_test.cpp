/*
 * Covers the album document as a whole: its defaults, the life of its pages, the selection and its
 * editor, copy and paste, undo, the order checks, the zoom, the copying of backgrounds and the
 * deletion of the work folder. Apart from the defaults and the work folder, the tests fill the
 * document with pages from a list of kind names and act through it. Two things need care: the
 * document keeps a plain pointer to its editor, and the copy-and-paste manager is a singleton
 * shared between tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/background.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "foundation/util/ccp_manager.h"
#include "support/files.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using albumtest::AddPages;
using albumtest::Kinds;
using albumtest::Numbers;

// Logs shapes and active flags separately and in order, null shapes included. GetShape gives back
// the last shape set, or null before the first.
class TRecordingEditor : public IPropertyEditor {
 public:
  void SetShape(engine::TdtpShape* shape) override { Shapes.push_back(shape); }
  void SetActive(bool active) override { Active.push_back(active); }
  engine::TdtpShape* GetShape() const override { return Shapes.empty() ? nullptr : Shapes.back(); }
  void Refresh() override {}
  std::vector<engine::TdtpShape*> Shapes;
  std::vector<bool> Active;
};

class AlbumDocument : public albumtest::AlbumTest {
 protected:
  // The page takes ownership and the reference stays valid. A page already holds its background at
  // index 0, so the first frame added gets index 1.
  TBitmapShape& AddFrame(TPage& page) {
    auto frame = std::make_unique<TBitmapShape>();
    TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    added.SetDocBounds(10, 10, 50, 40);
    return added;
  }
};

TEST_F(AlbumDocument, ANewAlbumHasNoPagesAndTheAlbumSettings) {
  TDocument document;
  EXPECT_EQ(document.GetPageCount(), 0);
  EXPECT_EQ(document.GetPage(0), nullptr);
  EXPECT_EQ(document.GetCurrentPage(), nullptr);
  EXPECT_FLOAT_EQ(document.Resolution().GetDotsPerInch(), 150);
  EXPECT_EQ(document.ThumbnailWidth(), 130);
  EXPECT_EQ(document.ThumbnailHeight(), 75);
  EXPECT_FLOAT_EQ(document.BadResolutionRatio(), 0.5f);
  EXPECT_FLOAT_EQ(document.LowResolutionRatio(), 0.7f);
  EXPECT_TRUE(document.Alerts().Middle);
  EXPECT_TRUE(document.Alerts().Margins);
  EXPECT_TRUE(document.FontEmbedding());
  EXPECT_TRUE(document.RenderAtScreenRes());
  EXPECT_TRUE(document.UseCopyPasteManager());
  EXPECT_TRUE(document.DeleteKeyEnabled());
  EXPECT_EQ(document.ZoomMode(), 2);
  EXPECT_EQ(document.PhotoFrameCount(), -1);
  EXPECT_EQ(document.Color(), 0xFAF1E9u);
  EXPECT_FALSE(document.FixedBitmapShapes());
  EXPECT_FALSE(document.SemiTranspMargins());
  EXPECT_FALSE(document.FreeTypo());
  EXPECT_EQ(
      document.EffectClasses(),
      (std::vector<std::string>{"TRGB", "TSatBrillCont", "TStateIcon", "TAlertEffect", "TRedEye",
                                "TMskForma", "TMskMarc", "TShadow", "TVirtualImage"}));
  EXPECT_TRUE(document.IsEffectClassRegistered("TShadow"));
  EXPECT_FALSE(document.IsEffectClassRegistered("TMarc"));
  document.RegisterEffectClasses({"TMarc"});
  EXPECT_TRUE(document.IsEffectClassRegistered("TMarc"));
}

TEST_F(AlbumDocument, PagesAreSetUpAsTheyArrive) {
  AddPages(Document(), {"SC", "P", "P"});
  // Inserted at place 1 of three pages: the count is then 4, which gives the name, while the
  // number is 1 and the pages behind it move up by one.
  Document().InsertAlbumPage(1, std::make_unique<TPage>());
  TPage& inserted = *Document().GetPage(1);
  EXPECT_EQ(inserted.Name(), "Página 4") << "named after the page count, not its place";
  EXPECT_FLOAT_EQ(inserted.GetPageWidth(), 600);
  EXPECT_FLOAT_EQ(inserted.GetDotsPerInch(), 150);
  EXPECT_FALSE(inserted.GetIsDefaultPage());
  ASSERT_NE(inserted.GetBackground(0), nullptr);
  EXPECT_FLOAT_EQ(inserted.GetBackground(0)->DocWidth(), 600);
  EXPECT_EQ(Numbers(Document()), "0|1|2|3");
  Document().DeleteAlbumPage(1);
  EXPECT_EQ(Numbers(Document()), "0|1|2");
  std::unique_ptr<TPage> taken = Document().ExtractAlbumPage(1);
  EXPECT_EQ(Numbers(Document()), "0|1");
  EXPECT_EQ(taken->GetPageIndex(), -1);
}

TEST_F(AlbumDocument, MovingChecksTheLogicalPagesBeforeAnythingMoves) {
  AddPages(Document(), {"SC", "P", "EE", "P"});
  Document().SetUseCopyPasteManager(false);
  try {
    // Page 1 is a single page and page 2 a spread with the numbers 2 and 3, so the move is
    // refused. Order and numbers are compared afterwards to show that nothing was half moved.
    Document().MovePage(1, 2);
    FAIL() << "no error";
  } catch (const EAlbumError& error) {
    EXPECT_EQ(std::string(error.what()), TDocument::kMoveError);
  }
  EXPECT_EQ(Kinds(Document()), "SC|P|EE|P");
  EXPECT_EQ(Numbers(Document()), "0|1|2 3|4");
}

TEST_F(AlbumDocument, MovingKeepsTheVirtualCoversInPlace) {
  AddPages(Document(), {"DC", "EE", "EE", "EE"});
  TPage* moved = Document().GetPage(1);
  // The flag sits on page 1 before the move. With the manager off it belongs to the place: after 1
  // to 3, the page now at 1 has it and the moved page has lost it.
  moved->GetLogicPage(0).SetVirtualCover(true);
  int changes = 0;
  Document().OnPagesChanged = [&](TDocument*) { ++changes; };

  Document().SetUseCopyPasteManager(false);
  Document().MovePage(1, 3);
  EXPECT_EQ(Document().GetPage(3), moved);
  EXPECT_TRUE(Document().GetPage(1)->GetLogicPage(0).GetVirtualCover());
  EXPECT_FALSE(moved->GetLogicPage(0).GetVirtualCover());
  EXPECT_EQ(changes, 1);

  Document().SetUseCopyPasteManager(true);
  // With the manager on the flag travels with its page, so after 1 to 2 it is found at 2.
  Document().MovePage(1, 2);
  EXPECT_FALSE(Document().GetPage(1)->GetLogicPage(0).GetVirtualCover());
  EXPECT_TRUE(Document().GetPage(2)->GetLogicPage(0).GetVirtualCover());
}

TEST_F(AlbumDocument, MovingRenumbersAndRebuildsTheNumberTexts) {
  AddPages(Document(), {"SC", "P", "P", "P"});
  Document().SetShowPageNumbers(3);
  TPage* last = Document().GetPage(3);
  Document().MovePage(3, 1);
  EXPECT_EQ(Document().GetPage(1), last);
  EXPECT_EQ(Numbers(Document()), "0|1|2|3");
  // Starts at 1 because place 0 is the cover; the last page, moved to place 1, must now read "1".
  for (int i = 1; i <= 3; ++i)
    EXPECT_EQ(Document().GetPage(i)->GetLogicPage(0).NumberShape()->Text(), std::to_string(i));
}

TEST_F(AlbumDocument, GoingPastTheLastPageStillRefreshesTheView) {
  AddPages(Document(), {"P", "P"});
  TRecordingEditor editor;
  Document().SetShapeEditor(&editor);
  std::vector<std::pair<int, int>> switches;
  Document().OnPageChange = [&](TDocument*, int from, int to) { switches.push_back({from, to}); };
  Document().GoToLastPage();
  TBitmapShape& frame = AddFrame(*Document().GetPage(1));
  frame.SetSelected(true);
  editor.Shapes.clear();
  // Page 1 is the last, so the index stays and no second switch is logged, yet the selection is
  // cleared and the editor gets null.
  Document().GoToNextPage();
  EXPECT_EQ(Document().GetCurrentPageIndex(), 1);
  EXPECT_FALSE(frame.Selected());
  EXPECT_EQ(editor.Shapes.back(), nullptr);
  EXPECT_EQ(switches, (std::vector<std::pair<int, int>>{{0, 1}}));
  Document().SetShapeEditor(nullptr);
}

TEST_F(AlbumDocument, TheEditorShowsASingleSelectedShape) {
  AddPages(Document(), {"P"});
  TRecordingEditor editor;
  Document().SetShapeEditor(&editor);
  TBitmapShape& first = AddFrame(*Document().GetPage(0));
  TBitmapShape& second = AddFrame(*Document().GetPage(0));
  first.SetSelected(true);
  ASSERT_FALSE(editor.Shapes.empty());
  EXPECT_EQ(editor.Shapes.back(), &first);
  // The editor follows only a single selection, so selecting a second shape must send nothing, not
  // even null.
  const size_t shown = editor.Shapes.size();
  second.SetSelected(true);
  EXPECT_EQ(editor.Shapes.size(), shown) << "two selected leave the editor as it is";
  Document().ClearSelection();
  EXPECT_EQ(editor.Shapes.back(), nullptr);
  // The document goes while the editor is still alive, so it can send its last SetActive(false).
  // That is the only entry, as nothing before it touched the active state.
  document_.reset();
  EXPECT_EQ(editor.Active, (std::vector<bool>{false})) << "the album tells its editor it goes";
}

TEST_F(AlbumDocument, TheDeleteKeyReachesOnlyASingleSelectedTextWhenSwitchedOff) {
  AddPages(Document(), {"P"});
  TPage& page = *Document().GetPage(0);
  Document().SetDeleteKeyEnabled(false);
  TBitmapShape& frame = AddFrame(page);
  frame.SetSelected(true);
  uint16_t key = TDocument::kDeleteKey;
  Document().KeyDown(key, 0);
  EXPECT_EQ(page.IndexOfShape(&frame), 1) << "the frame stays";

  frame.SetSelected(false);
  auto memo = std::make_unique<TMemoShape>();
  TMemoShape& text = *memo;
  page.AddShape(std::move(memo));
  text.SetSelected(true);
  // With the key switched off, the frame survives it but a lone selected text does not: background
  // plus frame make the 2 shapes left.
  Document().KeyDown(key, 0);
  EXPECT_EQ(page.GetShapeCount(), 2) << "the engine deleted the text";

  Document().SetDeleteKeyEnabled(true);
  frame.SetSelected(true);
  Document().KeyDown(key, 0);
  EXPECT_EQ(page.GetShapeCount(), 1) << "only the background is left";
}

TEST_F(AlbumDocument, CopyTakesTheSelectionFirstToLastAndCutLastToFirst) {
  AddPages(Document(), {"P"});
  TPage& page = *Document().GetPage(0);
  TBitmapShape& first = AddFrame(page);
  TBitmapShape& second = AddFrame(page);
  first.SetSelected(true);
  second.SetSelected(true);
  foundation::TCCPManager& manager = foundation::TCCPManager::GetInstance();
  // The manager is shared by the whole process, so entries from earlier tests are dropped first.
  manager.Clear();

  Document().SetUseCopyPasteManager(false);
  Document().CopySelection();
  Document().CutSelection();
  EXPECT_TRUE(manager.Items.empty());

  Document().SetUseCopyPasteManager(true);
  Document().CopySelection();
  EXPECT_EQ(manager.Items, (std::vector<foundation::ICCPItem*>{&first, &second}));
  // Background and two frames are 3 shapes; pasting two copies gives 5.
  Document().Paste();
  EXPECT_EQ(page.GetShapeCount(), 5);

  // The two originals are still the selection, so the cut takes the count from 5 to 3 and the
  // paste brings it back to 5.
  Document().CutSelection();
  EXPECT_EQ(manager.Items, (std::vector<foundation::ICCPItem*>{&second, &first}));
  EXPECT_EQ(page.IndexOfShape(&first), -1);
  Document().Paste();
  EXPECT_EQ(page.GetShapeCount(), 5);
  // The manager holds plain pointers to these shapes and outlives them, so it is emptied before
  // the test ends.
  manager.Clear();
}

TEST_F(AlbumDocument, UndoAndRedoTellTheEditor) {
  AddPages(Document(), {"P"});
  int changes = 0;
  Document().OnUndoChanged = [&](TDocument*, int kind) {
    EXPECT_EQ(kind, 0);
    ++changes;
  };
  TBitmapShape& frame = AddFrame(*Document().GetPage(0));
  Document().ClearUndo();
  // Clearing the list raises the event too, so the counter starts again here.
  changes = 0;
  frame.SetDocLeft(30);
  EXPECT_GT(changes, 0);
  changes = 0;
  Document().Undo();
  EXPECT_FLOAT_EQ(frame.DocLeft(), 10);
  EXPECT_GT(changes, 0);
  EXPECT_FALSE(Document().UndoRedoBusy());
  Document().Redo();
  EXPECT_FLOAT_EQ(frame.DocLeft(), 30);
  EXPECT_FALSE(Document().UndoRedoBusy());
  changes = 0;
  Document().ClearUndo();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Document().GetUndoCaption(), "");
}

TEST_F(AlbumDocument, ThePhotoFrameCountsAndTheAlertSwitch) {
  AddPages(Document(), {"P", "P"});
  TBitmapShape& full = AddFrame(*Document().GetPage(0));
  albumtest::PointAt(full, "a.jpg");
  AddFrame(*Document().GetPage(1));
  // Two frames and two page backgrounds make 4. Of these only the second frame counts as empty;
  // the backgrounds are left out of that count.
  EXPECT_EQ(Document().CountPhotoFrames(), 4) << "backgrounds are photo frames too";
  EXPECT_EQ(Document().CountEmptyPhotoFrames(), 1);
  std::vector<TPage*> pages;
  Document().CollectPagesWithEmptyFrames(pages);
  EXPECT_EQ(pages, (std::vector<TPage*>{Document().GetPage(1)}));
  Document().SetViewAlert(true);
  EXPECT_TRUE(full.ViewAlert());
  EXPECT_FALSE(Document().GetPage(0)->GetBackground(0)->ViewAlert());
  Document().ClearAllPhotoFrames();
  EXPECT_TRUE(full.GetEmpty());
}

TEST_F(AlbumDocument, TheOrderCheckFindsChangedTextsThatNoLongerFit) {
  AddPages(Document(), {"P", "P"});
  // Each memo gets a box 20 wide and 5 high at font height 4: one line fits and three lines do
  // not. The page owns the memo and the plain pointer is kept for comparing.
  const auto add = [&](std::unique_ptr<TMemoShape> memo, int page, const std::string& text) {
    TMemoShape& added = *memo;
    Document().GetPage(page)->AddShape(std::move(memo));
    added.SetDocBounds(10, 10, 20, 5);
    added.SetFontName("DejaVu Sans");
    added.SetOldStyle(true);
    added.SetFontHeight(4);
    added.SetText(text);
    return &added;
  };
  TMemoShape* untouched = add(std::make_unique<TMemoShape>(), 0, "a\r\nb\r\nc");
  // Text equal to the default counts as unchanged, so this memo is passed over although it does
  // not fit.
  untouched->SetDefaultText("a\r\nb\r\nc");
  add(std::make_unique<TMemoShape>(), 0, "fits");
  TMemoShape* first = add(std::make_unique<TMemoShape>(), 0, "a\r\nb\r\nc");
  add(std::make_unique<TMemoNumPagShape>(), 1, "a\r\nb\r\nc");
  TMemoShape* second = add(std::make_unique<TMemoShape>(), 1, "d\r\ne\r\nf");
  std::vector<TMemoShape*> memos;
  EXPECT_TRUE(Document().CollectChangedMemos(memos));
  EXPECT_EQ(memos, (std::vector<TMemoShape*>{first, second}))
      << "neither the text it started with nor a page number";
  second->SetText("g");
  std::vector<TMemoShape*> none;
  second->SetDocHeight(40);
  // Going back to the source content makes the first memo unchanged, and the second now has one
  // line in a box 40 high, so neither is reported.
  first->SetText(first->SrcContent());
  EXPECT_FALSE(Document().CollectChangedMemos(none));
  EXPECT_TRUE(none.empty());
}

// The shape editor edits photo frames, the text kinds, vector shapes and calendars; other
// shapes hide it, and a drag over the page never reaches it.
TEST_F(AlbumDocument, TheShapeEditorGetsTheKindsItEdits) {
  AddPages(Document(), {"P"});
  TPage& page = *Document().GetPage(0);
  TRecordingEditor editor;
  Document().SetShapeEditor(&editor);
  TBitmapShape& frame = AddFrame(page);
  auto rectangle = std::make_unique<engine::TdtpRectangleShape>();
  engine::TdtpShape& plain = *rectangle;
  page.AddShape(std::move(rectangle));
  // Adding the shapes may already have told the editor something, so the log starts afresh.
  editor.Shapes.clear();
  Document().SelectShape(page.IndexOfShape(&frame), true);
  EXPECT_EQ(editor.Shapes.back(), &frame);
  EXPECT_EQ(editor.Active.back(), false) << "the editor is not switched on yet";
  Document().SetPropertyEditorActive(true);
  EXPECT_EQ(editor.Active.back(), true);
  Document().SelectShape(page.IndexOfShape(&frame), true);
  EXPECT_EQ(editor.Active.back(), true);
  EXPECT_EQ(Document().CurrentEditor(), &editor);

  editor.Shapes.clear();
  Document().SelectShape(page.IndexOfShape(&plain), false);
  EXPECT_EQ(std::ranges::count(editor.Shapes, &plain), 0);
  EXPECT_EQ(Document().CurrentEditor(), nullptr) << "an engine shape has no editor";
  EXPECT_FALSE(frame.Selected());
  EXPECT_TRUE(plain.Selected());

  editor.Shapes.clear();
  Document().RefreshView();
  EXPECT_EQ(editor.Shapes.back(), nullptr);
  EXPECT_EQ(Document().CurrentEditor(), nullptr);
  Document().SetShapeEditor(nullptr);
}

// Each zoom step records its mode, which a page switch re-applies.
TEST_F(AlbumDocument, TheZoomStepsAreReappliedByARefresh) {
  AddPages(Document(), {"P", "P"});
  Document().SetSize(800, 600, 800, 600);
  Document().ZoomIn();
  EXPECT_EQ(Document().ZoomMode(), 2);
  const float zoomed = Document().ZoomPercent();
  // A step multiplies the saved zoom by 1.1, so 50 would become 55; after ZoomOut the zoom equals
  // the saved value.
  EXPECT_FLOAT_EQ(zoomed, Document().SavedZoom() * 1.1f);
  Document().GoToNextPage();
  EXPECT_FLOAT_EQ(Document().ZoomPercent(), zoomed);
  Document().ZoomOut();
  EXPECT_FLOAT_EQ(Document().ZoomPercent(), Document().SavedZoom());

  Document().ZoomFit();
  EXPECT_EQ(Document().ZoomMode(), 0);
  const float fit = Document().ZoomPercent();
  // A zoom set directly does not change the recorded mode, so the page switch replaces it: by the
  // fit here, and by 100 instead of 42 further down.
  Document().SetZoomPercent(fit * 3);
  Document().GoToFirstPage();
  EXPECT_FLOAT_EQ(Document().ZoomPercent(), fit);

  Document().ZoomActualSize();
  EXPECT_EQ(Document().ZoomMode(), 1);
  Document().SetZoomPercent(42);
  Document().GoToNextPage();
  EXPECT_FLOAT_EQ(Document().ZoomPercent(), 100);
}

TEST_F(AlbumDocument, PagesReportToTheDocumentThroughTheirHandlers) {
  std::vector<std::string> heard;
  Document().OnPageMessage = [&](TDocument*, const std::string& text) { heard.push_back(text); };
  Document().OnPagePainted = [&](TPage* page, platform::TBitmap32&, int) {
    heard.push_back("painted " + page->Name());
  };
  Document().OnMissingImage = [&](engine::TdtpShape*, const std::string& file, bool& use) {
    heard.push_back("missing " + file);
    // The flag is an out parameter: the answer given here has to come back through the page's
    // handler to its caller.
    use = true;
  };
  Document().OnPageCreated = [&](TPage*) {};
  AddPages(Document(), {"P"});
  TPage& page = *Document().GetPage(0);
  EXPECT_TRUE(static_cast<bool>(page.OnPageCreated));
  page.OnPageMessage(&page, "no room for the photo");
  platform::TBitmap32 bitmap(4, 4);
  page.PaintForeground(bitmap, engine::TdtpPaintInfo{});
  bool placeholder = false;
  page.OnMissingImage(nullptr, "a.jpg", placeholder);
  EXPECT_TRUE(placeholder);
  EXPECT_EQ(heard, (std::vector<std::string>{"no room for the photo", "painted Página 1",
                                             "missing a.jpg"}));

  TBitmapShape& frame = AddFrame(page);
  std::vector<engine::TdtpShape*> senders;
  frame.OnChange = [&](engine::TdtpShape* sender) { senders.push_back(sender); };
  // The page passes its change on to the frame's OnChange, once and with itself as the sender, not
  // the frame.
  page.Changed();
  EXPECT_EQ(senders, (std::vector<engine::TdtpShape*>{&page}));
}

TEST_F(AlbumDocument, TheCurrentBackgroundGoesToTheOtherPages) {
  AddPages(Document(), {"P", "P", "P"});
  Document().CopyBackgroundToPages(false);
  EXPECT_TRUE(Document().GetPage(1)->Background().IsEmpty()) << "nothing to copy yet";

  platform::TBitmap32 own(2, 2);
  own.Clear(0xFF0000FF);
  // Width tells the backgrounds apart: 2 pixels for this page's own, 4 for the one copied from
  // page 0.
  Document().GetPage(2)->Background().LoadFromBitmap(&own, ".png");
  platform::TBitmap32 red(4, 3);
  red.Clear(0xFFFF0000);
  Document().GetPage(0)->Background().LoadFromBitmap(&red, ".png");
  Document().SetCurrentPage(0);

  // True spares pages that already have a background, so page 1 takes the copy and page 2 keeps
  // its own; false, used below, overwrites that one too.
  Document().CopyBackgroundToPages(true);
  // The bitmap is used only between BeginAccess and EndAccess, so its width is copied out first. 0
  // means no bitmap.
  const auto size = [&](int page) {
    engine::TdtpBitmapResource& background = Document().GetPage(page)->Background();
    background.BeginAccess();
    const platform::TBitmap32* bitmap = background.GetBitmap();
    const int width = bitmap ? bitmap->Width() : 0;
    background.EndAccess();
    return width;
  };
  EXPECT_EQ(size(1), 4);
  EXPECT_EQ(Document().GetPage(1)->Background().GetExtension(), ".hck");
  EXPECT_EQ(size(2), 2) << "only empty backgrounds take the copy";
  Document().CopyBackgroundToPages(false);
  EXPECT_EQ(size(2), 4);
}

class WorkFolder : public albumtest::AlbumTest {
 protected:
  fs::path Root() { return packages::TPackage::GetTempDir(); }
  // Gives the folder to the document, destroys the document and tells whether the folder is still
  // there. symlink_status looks at a link itself and not at its target. The document is gone
  // afterwards, so each further check needs NewDocument first.
  bool DestroyWith(const fs::path& folder) {
    document_->SetWorkFolder(folder);
    document_.reset();
    return fs::exists(fs::symlink_status(folder));
  }
};

TEST_F(WorkFolder, OnlyARealFolderUnderThePackageTemporaryFolderIsDeleted) {
  const fs::path inside = Root() / "nvb" / "album1";
  fs::create_directories(inside / "ima_src");
  // A file in a subfolder makes sure that the deletion is recursive.
  testsupport::WriteFileBytes(inside / "ima_src" / "a.jpg", "photo");
  EXPECT_FALSE(DestroyWith(inside));

  const fs::path outside = dir_ / "mine";
  fs::create_directories(outside);
  testsupport::WriteFileBytes(outside / "keep.txt", "keep");
  NewDocument();
  EXPECT_TRUE(DestroyWith(outside));

  const fs::path link = Root() / "linked";
  // The link lies under the root but leads outside, so neither the link nor its target may be
  // deleted. A trailing "." must not hide that it is a link.
  fs::create_directory_symlink(outside, link);
  NewDocument();
  EXPECT_TRUE(DestroyWith(link));
  NewDocument();
  EXPECT_TRUE(DestroyWith(link / "."));
  NewDocument();
  // Begins with the root by name, but the ".." steps climb out of it, so comparing the path text
  // alone would accept it.
  EXPECT_TRUE(DestroyWith(Root() / "nvb" / ".." / ".." / "mine"));
  NewDocument();
  EXPECT_TRUE(DestroyWith(Root()));
  EXPECT_EQ(testsupport::ReadFileBytes(outside / "keep.txt"), "keep");

  NewDocument();
  // The same folder was deleted in the first check; here it stays because the document does not
  // own it.
  document_->SetOwnsWorkFolder(false);
  fs::create_directories(inside);
  EXPECT_TRUE(DestroyWith(inside));
}

}  // namespace
}  // namespace album
