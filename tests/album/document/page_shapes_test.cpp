/*
 * Checks what a page does with its shapes: stacking order, clearing, swapping templates, copying
 * and cutting, and the undo copy left by a deleted picture. For a template, SaveState collects the
 * contents of the page's shapes and RestoreState hands them in order to the new shapes, so saving
 * has to come first. Copy and paste run through one shared manager whose list outlives a test, so
 * the tests empty it around their use. The file tests work in a folder of their own and compare
 * what is left on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/document/undo_copy.h"
#include "album/failing_file_ops.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/raster/png_helpers.h"
#include "foundation/util/ccp_manager.h"
#include "platform/file_ops.h"
#include "support/files.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using albumtest::AddPages;
using albumtest::TFailingOps;

class PageShapes : public albumtest::AlbumTest {
 protected:
  // Starts each test with one single page; tests that need another layout call NewDocument first,
  // otherwise their pages are added behind this one.
  PageShapes() { AddPages(Document(), {"P"}); }

  // A frame of the album on no page, as a template's frames are while the states go in.
  TBitmapShape& Loose() {
    loose_.push_back(std::make_unique<TBitmapShape>());
    loose_.back()->SetDocument(&Document());
    return *loose_.back();
  }
  // Templates go in while the album is in bulk update: the pictures are read at the first paint.
  void Restore(const std::vector<engine::TdtpShape*>& shapes) {
    Document().SetBulkUpdate(true);
    Page().RestoreState(shapes);
    Document().SetBulkUpdate(false);
  }

  // Owns the loose frames. Holding them by pointer keeps the references from Loose valid when the
  // vector grows, and as a member of the derived fixture it is destroyed before the members of
  // AlbumTest.
  std::vector<std::unique_ptr<TBitmapShape>> loose_;

  TPage& Page() { return *Document().GetPage(0); }

  template <typename T>
  T& Add(TPage& page, float left = 10, const std::string& fileName = {}) {
    auto shape = std::make_unique<T>();
    // The reference is taken before the move, which hands the shape over to the page and leaves
    // the local pointer null.
    T& added = *shape;
    page.AddShape(std::move(shape));
    added.SetDocBounds(left, 10, 50, 40);
    // A compile-time test, so that PointAt is not instantiated for text shapes, which have no
    // picture.
    if constexpr (std::is_base_of_v<TBitmapShape, T>) albumtest::PointAt(added, fileName);
    return added;
  }
  template <typename T>
  T& Add(float left = 10, const std::string& fileName = {}) {
    return Add<T>(Page(), left, fileName);
  }

  // The class names of the page's children in stacking order.
  std::vector<std::string> Stack() {
    std::vector<std::string> names;
    for (int i = 0; i < Page().GetShapeCount(); ++i) names.push_back(Page().GetShapes(i)->Name());
    return names;
  }
};

TEST_F(PageShapes, BackgroundsGoOnlyWithTheirPage) {
  TBackGround* background = Page().GetBackground(0);
  // Deleting the background by its index is silently ignored, as is clearing the page; only
  // removing the page takes it away.
  Page().DeleteShape(Page().IndexOfShape(background));
  EXPECT_EQ(Page().GetBackground(0), background);
  EXPECT_EQ(Page().GetShapeCount(), 1);
  Page().ClearShapes();
  EXPECT_EQ(Page().GetShapeCount(), 1);
  Document().DeleteAlbumPage(0);
  EXPECT_EQ(Document().GetPageCount(), 0);
}

TEST_F(PageShapes, TextShapesComeToTheFrontInTheirOrder) {
  Add<TTextShape>().SetName("A");
  Add<TMemoShape>().SetName("B");
  Add<TBitmapShape>().SetName("photo");
  Page().GetBackground(0)->SetName("background");
  // A and B were added below the photo; they are lifted over it without swapping places.
  Page().BringTextShapesToFront();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"background", "photo", "A", "B"}));
}

TEST_F(PageShapes, FixedShapesComeToTheFrontInReverse) {
  Page().GetBackground(0)->SetName("background");
  TBitmapShape& first = Add<TBitmapShape>();
  first.SetName("F1");
  first.SetFixedContent(true);
  Add<TBitmapShape>().SetName("P");
  Add<TMemoShape>().SetName("M");
  TBitmapShape& second = Add<TBitmapShape>();
  second.SetName("V");
  second.SetVirtualImage(true);
  // Before the call the order is background, F1, P, M, V. The memo and the virtual image count as
  // fixed too, so F1, M and V move above P and land reversed as V, M, F1.
  Page().BringFixedShapesToFront();
  EXPECT_EQ(Stack(), (std::vector<std::string>{"background", "P", "V", "M", "F1"}));
}

TEST_F(PageShapes, ClearingForATemplateKeepsTheUsersTexts) {
  Add<TBitmapShape>().SetName("frame");
  Add<TMemoShape>().SetName("new memo");
  TMemoShape& written = Add<TMemoShape>();
  written.SetName("written memo");
  written.SetText("Our holiday");
  TTextShape& line = Add<TTextShape>();
  line.SetName("default line");
  line.SetText(TTextShape::kDefaultText);
  Add<TBubbleShape>().SetName("bubble");
  Page().GetBackground(0)->SetName("background");
  Page().ClearForTemplate();
  // A memo without text and a line still showing the default text hold nothing of the user's, so
  // they go with the frame. The bubble stays even though no text was set on it.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"background", "written memo", "bubble"}));

  NewDocument();
  AddPages(Document(), {"SC"});
  // On a cover even a written memo is removed, leaving just the background.
  Add<TMemoShape>().SetText("kept elsewhere, not on a cover");
  Page().ClearForTemplate();
  EXPECT_EQ(Page().GetShapeCount(), 1);
}

TEST_F(PageShapes, PreparingForAutoFillEmptiesAndDropsWhatTheFillingReplaces) {
  albumtest::PointAt(*Page().GetBackground(0), "paper.jpg");
  Page().GetBackground(0)->SetName("background");
  Add<TBitmapShape>(10, "a.jpg").SetName("plain");
  TBitmapShape& fixed = Add<TBitmapShape>(10, "b.jpg");
  fixed.SetName("fixed");
  fixed.SetFixedContent(true);
  TMemoShape& title = Add<TMemoShape>();
  title.SetName("title");
  title.SetUseInAutoMatic(true);
  Add<TMemoShape>().SetName("other memo");
  Page().SetShowPageNumbers(3);
  Page().PrepareForAutoFill("Summer");
  // The plain frame and the memo not marked for automatic use are gone. The unnamed last entry is
  // the page number text, which survives.
  EXPECT_EQ(Stack(), (std::vector<std::string>{"background", "fixed", "title", ""}));
  EXPECT_TRUE(Page().GetBackground(0)->GetEmpty());
  EXPECT_EQ(title.Text(), "Summer");
  EXPECT_NE(Page().GetLogicPage(0).NumberShape(), nullptr);
}

TEST_F(PageShapes, SavedStatesCountFullFramesAndGoBackIntoTheTemplatesFrames) {
  Add<TBitmapShape>(10, "a.jpg");
  Add<TBitmapShape>(10, "");
  Add<TClipartShape>(10, "star.png");
  TBitmapShape& virtualImage = Add<TBitmapShape>(10, "v.jpg");
  virtualImage.SetVirtualImage(true);
  // The result counts ordinary filled frames, here a.jpg, while StateCount also includes the
  // clipart and the virtual image. The empty frame gives no state.
  EXPECT_EQ(Page().SaveState(false), 1);
  EXPECT_EQ(Page().StateCount(), 3) << "the full frame, the clipart and the virtual image";

  TBitmapShape& target = Loose();
  TBitmapShape& skipped = Loose();
  // A virtual image in the template takes no state, so a.jpg passes over it to the next frame.
  skipped.SetVirtualImage(true);
  Restore({&skipped, &target});
  EXPECT_EQ(target.FileName(), "a.jpg");
  EXPECT_TRUE(skipped.GetEmpty());
  // Restoring uses up all states, also those that found no shape, but HasState still reports that
  // a save took place.
  EXPECT_EQ(Page().StateCount(), 0);
  EXPECT_TRUE(Page().HasState());

  // The page's own shapes were not touched, because the states went into loose frames, so saving
  // again finds the same contents.
  EXPECT_EQ(Page().SaveState(false), 1);
  TBitmapShape &one = Loose(), &two = Loose(), &three = Loose(), &four = Loose();
  Restore({&one, &two, &three, &four});
  // States are handed out in the stacking order of the shapes they came from.
  EXPECT_EQ(one.FileName(), "a.jpg");
  EXPECT_EQ(two.FileName(), "star.png");
  EXPECT_EQ(three.FileName(), "v.jpg");
  EXPECT_TRUE(four.GetEmpty()) << "a shape beyond the states stays as it is";
}

// A state no shape of the template takes is discarded: its photo, which no frame shows any more,
// leaves the working folder.
TEST_F(PageShapes, StatesBeyondTheTemplatesShapesLetTheirPhotosGo) {
  Document().OpenWorkDir(dir_ / "album");
  std::vector<fs::path> photos;
  for (const char* name : {"a.png", "b.png"}) {
    photos.push_back(Document().GetImaSrcDir() / name);
    // Real picture files are needed here, since the test looks at whether they are still on disk
    // afterwards.
    engine::SaveBitmap32ToPngFile(platform::TBitmap32(8, 6), photos.back(), false, 1);
    Add<TBitmapShape>(10).SetFileName(photos.back().string());
  }
  ASSERT_EQ(Page().SaveState(false), 2);
  // The template's shapes replace the frames; their photos stay for the states.
  for (int i = Page().GetShapeCount() - 1; i >= 0; --i)
    if (auto* frame = dynamic_cast<TBitmapShape*>(Page().GetShapes(i));
        frame && !dynamic_cast<TBackGround*>(frame))
      Document().UnregisterImageUser(*frame, false);
  // One frame for two states: the first takes a.png, and the state with b.png is left over.
  TBitmapShape& target = Loose();
  // The old frames no longer count as users of their photos, so once the surplus state is dropped
  // nothing holds b.png and the file is deleted.
  Page().RestoreState({&target});
  EXPECT_EQ(target.FileName(), photos[0].string());
  EXPECT_TRUE(fs::exists(photos[0]));
  EXPECT_FALSE(fs::exists(photos[1])) << "the surplus state's photo";
}

TEST_F(PageShapes, RestoringWithoutASavedStateRaises) {
  try {
    // Raised even for an empty list, as the check concerns the missing save and not the shapes.
    Page().RestoreState({});
    FAIL() << "no error";
  } catch (const EAlbumError& error) {
    EXPECT_EQ(std::string(error.what()), "ABANS has de fer saveState");
  }
}

TEST_F(PageShapes, ClearableOnlyStatesFollowTheActiveHalf) {
  NewDocument();
  AddPages(Document(), {"EE"});
  Add<TBitmapShape>(100, "left.jpg");
  Add<TBitmapShape>(300, "right.jpg");
  // The frame at 100 lies on the left half and the one at 300 on the right. No half was chosen, so
  // the left one is active and only its frame is saved.
  EXPECT_EQ(Page().SaveState(true), 1);
  TBitmapShape& target = Loose();
  Restore({&target});
  EXPECT_EQ(target.FileName(), "left.jpg");
}

TEST_F(PageShapes, PastingACopiedPageKeepsTheUsersCopyBuffer) {
  NewDocument();
  AddPages(Document(), {"EE", "EE"});
  TPage& source = *Document().GetPage(0);
  // Set to the value a fresh double page does not have, so the clone must have copied it.
  static_cast<TDoublePage&>(source).SetSplitBackground(false);
  // A pasted background reads its picture again: it must be there.
  const std::string paper = (dir_ / "paper.png").string();
  engine::SaveBitmap32ToPngFile(platform::TBitmap32(4, 4), paper, false, 6);
  albumtest::PointAt(*source.GetBackground(0), paper);
  Add<TBitmapShape>(source, 20, "a.jpg").SetName("first");
  Add<TBitmapShape>(source, 40, "b.jpg").SetName("second");
  TBitmapShape& copied = Add<TBitmapShape>(*Document().GetPage(1), 10, "mine.jpg");

  foundation::TCCPManager& manager = foundation::TCCPManager::GetInstance();
  // The manager is a single shared object, so leftovers of another test would otherwise be copied
  // too.
  manager.Clear();
  manager.Items.push_back(&copied);
  manager.Copy();
  int created = 0;
  // Counts the event on the source page, which must fire once for the one clone.
  source.OnPageCreated = [&](TPage*) { ++created; };

  auto* pasted = dynamic_cast<TDoublePage*>(source.CloneFor(Document()));
  ASSERT_NE(pasted, nullptr);
  // Cloning a page must leave the user's own copied frame in the list, ready to be pasted
  // afterwards.
  EXPECT_EQ(manager.Items, (std::vector<foundation::ICCPItem*>{&copied}));
  EXPECT_EQ(Document().GetPageCount(), 3);
  EXPECT_EQ(Document().GetCurrentPage(), pasted);
  EXPECT_EQ(created, 1);
  EXPECT_FALSE(pasted->SplitBackground());
  EXPECT_EQ(pasted->GetBackground(0)->FileName(), paper);
  std::vector<std::string> files;
  for (int i = 0; i < pasted->GetShapeCount(); ++i)
    if (auto* frame = dynamic_cast<TBitmapShape*>(pasted->GetShapes(i));
        frame && !dynamic_cast<TBackGround*>(frame))
      files.push_back(frame->FileName());
  EXPECT_EQ(files, (std::vector<std::string>{"a.jpg", "b.jpg"}));
  // The list holds plain pointers, and the copied frame dies with this test's document.
  manager.Clear();
}

TEST_F(PageShapes, ACutPageLeavesItsDocumentAndCanBePastedBack) {
  // A second page stays behind after the cut, so the renumbering can be seen.
  AddPages(Document(), {"P"});
  Add<TBitmapShape>(10, "a.jpg");
  foundation::TCCPManager& manager = foundation::TCCPManager::GetInstance();
  manager.Clear();
  manager.Items.push_back(&Page());
  manager.Cut();
  EXPECT_EQ(Document().GetPageCount(), 1);
  EXPECT_EQ(albumtest::Numbers(Document()), "1") << "the pages behind the cut are renumbered";
  const std::vector<foundation::ICCPItem*> pasted = manager.Paste(Document());
  ASSERT_EQ(pasted.size(), 1u);
  EXPECT_EQ(Document().GetPageCount(), 2);
  // Two shapes, the background and the frame, show that the cut page came back behind the one that
  // stayed, which has just its background.
  EXPECT_EQ(Document().GetPage(1)->GetShapeCount(), 2);
  EXPECT_EQ(albumtest::Numbers(Document()), "1|2");
  manager.Clear();
}

TEST_F(PageShapes, ADeletedFrameLeavesAnUndoCopyOfItsPicture) {
  Document().SetWorkFolder(dir_ / "album");
  fs::create_directories(dir_ / "album");
  testsupport::WriteFileBytes(dir_ / "album" / "a.jpg", "new picture");
  const fs::path copy = UndoCopyPath("a.jpg", dir_ / "album");
  fs::create_directories(copy.parent_path());
  // Each round makes a different file step fail while the copy is written. An older undo copy must
  // survive whole, and the frame must go all the same.
  for (auto step : TFailingOps::kLinkSteps) {
    SCOPED_TRACE(step);
    testsupport::WriteFileBytes(copy, "old picture");
    TBitmapShape& frame = Add<TBitmapShape>(10, "a.jpg");
    TFailingOps ops(step);
    // Lasts for one round; it is declared after ops and so is destroyed before the object it
    // refers to.
    platform::TScopedFileOps scoped(ops);
    Page().DeleteShape(Page().IndexOfShape(&frame));
    EXPECT_EQ(Page().GetShapeCount(), 1) << "the frame goes although its copy failed";
    EXPECT_EQ(testsupport::ReadFileBytes(copy), "old picture");
  }
  // With the real file operations back the same deletion succeeds and replaces the old copy; it
  // also shows that cliparts leave undo copies.
  TClipartShape& clipart = Add<TClipartShape>(10, "a.jpg");
  Page().DeleteShape(Page().IndexOfShape(&clipart));
  EXPECT_EQ(testsupport::ReadFileBytes(copy), "new picture");
}

TEST_F(PageShapes, AnUndoCopyIsNamedAfterTheFileNameOfAWindowsPath) {
  Document().SetWorkFolder(dir_ / "album");
  fs::create_directories(dir_ / "album");
  // A name stored by Windows, kept whole as one Linux file name.
  testsupport::WriteFileBytes(dir_ / "album" / "ima_src\\b.jpg", "picture");
  TBitmapShape& frame = Add<TBitmapShape>(10, "ima_src\\b.jpg");
  Page().DeleteShape(Page().IndexOfShape(&frame));
  const fs::path copy = UndoCopyPath("ima_src\\b.jpg", dir_ / "album");
  // A backslash is an ordinary character in a Linux file name, so the Windows folder part has to
  // be cut off explicitly.
  EXPECT_EQ(copy.filename(), "UNDO_b.jpg");
  EXPECT_EQ(testsupport::ReadFileBytes(copy), "picture");
  // Both names end in b.jpg, yet their copies need different paths, or one would overwrite the
  // other.
  EXPECT_NE(copy, UndoCopyPath("b.jpg", dir_ / "album")) << "a file b.jpg beside it";
}

}  // namespace
}  // namespace album
