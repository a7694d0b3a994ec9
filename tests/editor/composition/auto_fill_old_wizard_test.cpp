/*
 * Runs the old auto-fill wizard on a fixture album and checks the photo frames, the document's
 * render settings and the recorded editor and dialog calls. Execute fills the photo list and opens
 * the wizard, which lays out a preview at once; a test then changes the choices and calls
 * LayoutPreview again, or ends with Accept, Cancel or Close. The width of the picture in a frame
 * tells the stages apart: kCopyWidth after a preview, kPhotoWidth after Accept.
 */
#include "editor/composition/auto_fill_old_wizard.h"

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

#include "editor/composition/preview_copies.h"
#include "editor/composition/shortage_question.h"
#include "engine/raster/bmp_codec.h"
#include "platform/file_stream.h"
#include "support/failing_file_ops.h"
#include "wizard_fixture.h"

namespace editor {
namespace {

class AutoFillOldWizardTest : public test::WizardTest {
 protected:
  // The album's four editable pages and a larger count the editor offers too.
  void Execute(int photos) {
    // The photos go in first, because wizard_.Execute lays the album out before it returns.
    AddPhotos(wizard_.Photos(), photos);
    // The larger count comes first here, so a wizard that kept the given order would fail the
    // check for {4, 8}.
    wizard_.Execute(Document(), {8, 4});
  }

  // The pixel widths of the pictures the album's photo frames show, cover first.
  std::vector<int> ShownWidths() const {
    std::vector<int> widths;
    for (int p = 0; p < document_->GetPageCount(); ++p) {
      album::TPage& page = *document_->GetPage(p);
      // Frames without a file name are skipped, so the length of the result is also the number of
      // filled frames.
      for (int i = 0; i < page.GetShapeCount(); ++i)
        if (auto* frame = dynamic_cast<album::TBitmapShape*>(page.GetShapes(i));
            frame && !frame->FileName().empty())
          widths.push_back(ShownWidth(*frame));
    }
    return widths;
  }

  TAutoFillOldWizard wizard_{editor_, progress_, dialogs_};
};

TEST_F(AutoFillOldWizardTest, RendersRoughlyWhileItRunsAndAsBeforeOnceClosed) {
  Document().SetQuality(engine::sfMitchell);
  Document().SetScale(3);
  // Read back after SetScale, as this is the value the document must report again once the wizard
  // is closed.
  const float renderDpm = Document().RenderDpm();
  Execute(4);
  EXPECT_EQ(Document().Quality(), engine::sfNearest);
  EXPECT_FLOAT_EQ(Document().RenderDpm(), TAutoFillOldWizard::kWizardRenderScale);
  EXPECT_FLOAT_EQ(Document().Scale(), TAutoFillOldWizard::kWizardRenderScale);
  ASSERT_EQ(wizard_.Accept(), TAutoFillOldWizard::kOk);
  wizard_.Close();
  // Printing and the saved album use the quality too.
  EXPECT_EQ(Document().Quality(), engine::sfMitchell);
  EXPECT_FLOAT_EQ(Document().RenderDpm(), renderDpm);
  EXPECT_FLOAT_EQ(Document().Scale(), 3);
  EXPECT_FALSE(wizard_.Running());
  EXPECT_TRUE(wizard_.Photos().empty());
}

TEST_F(AutoFillOldWizardTest, OffersTheEditorsPageCountsSmallestFirst) {
  Execute(2);
  EXPECT_EQ(wizard_.PageCounts(), (std::vector<int>{4, 8}));
  EXPECT_EQ(wizard_.SelectedPageCount(), 4);
  // Two photos on the selected 4 pages give 2 / 4 = 0,50, written with a decimal comma.
  EXPECT_EQ(wizard_.RatioText(),
            "Con las imágenes seleccionadas,\ntendrás una media de 0,50 imágenes\npor página");
}

TEST_F(AutoFillOldWizardTest, ThePreviewLaysTheAlbumOutWithSmallCopies) {
  Execute(4);
  const std::vector<int> widths = ShownWidths();
  ASSERT_EQ(widths.size(), 4u);
  for (int width : widths) EXPECT_EQ(width, TAutoFillOldWizard::kCopyWidth);
  EXPECT_FALSE(progress_.Visible());
  EXPECT_EQ(progress_.Max, 4);
}

// A failed write of a copy raises; the copies left are whole pictures, and the next pass
// lays the album out.
TEST_F(AutoFillOldWizardTest, EachFailedWriteOfACopyLeavesOnlyWholeCopies) {
  Execute(4);
  // Each round gives TFailingNth the next n, moving the failure further into the pass; the first
  // round that reports no failure ends the loop.
  for (int n = 0;; ++n) {
    testsupport::TFailingNth failing(n);
    {
      // The inner block ends the scoped file operations before the copies are read back, so the
      // planned failure cannot strike the check itself.
      const platform::TScopedFileOps scoped(failing);
      // The pass may raise or not; what counts is the state of the files it leaves.
      try {
        wizard_.LayoutPreview();
      } catch (const std::exception&) {
      }
    }
    for (const auto& entry : std::filesystem::directory_iterator(TPreviewCopies::Folder())) {
      platform::TFileStream stream(entry.path(), platform::TFileMode::fmOpenRead);
      platform::TBitmap32 copy;
      EXPECT_NO_THROW(engine::LoadBmpFromStream(stream, copy)) << "write " << n;
    }
    // Tested after the copies are read, so the round without a failure is verified too.
    if (!failing.Failed()) break;
  }
  wizard_.LayoutPreview();
  EXPECT_EQ(ShownWidths(), std::vector<int>(4, TAutoFillOldWizard::kCopyWidth));
  EXPECT_FALSE(progress_.Visible());
}

TEST_F(AutoFillOldWizardTest, AcceptFillsTheAlbumWithTheFullPhotos) {
  Execute(4);
  // The cover photo arrives after Execute, so LayoutPreview runs again before Accept. The 4 body
  // photos and this one make the 5 full-width frames expected below.
  AddPhotos(wizard_.CoverPhotos(), 1);
  wizard_.LayoutPreview();
  EXPECT_EQ(wizard_.Accept(), TAutoFillOldWizard::kOk);
  EXPECT_EQ(ShownWidths(), std::vector<int>(5, kPhotoWidth));
  EXPECT_EQ(editor_.Calls, std::vector<std::string>{"rebind"});
}

TEST_F(AutoFillOldWizardTest, AcceptWithoutPhotosTellsAndStays) {
  Execute(0);
  // An empty result means the wizard stays open, so the editor must not have been told to rebind.
  EXPECT_EQ(wizard_.Accept(), std::nullopt);
  EXPECT_EQ(dialogs_.Informations, std::vector<std::string>{TAutoFillOldWizard::kNoBodyPhotos});
  EXPECT_TRUE(editor_.Calls.empty());
}

struct ShortageCase {
  const char* name;
  // Index into the sorted counts: 0 is 4 pages, 1 is 8 pages.
  int pageCountIndex;
  bool answer;
  // Picks which of the two question texts is expected.
  bool smallestSelected;
  std::optional<int> result;
};

// GoogleTest finds this overload by argument type and would otherwise print the raw bytes of the
// struct.
void PrintTo(const ShortageCase& c, std::ostream* out) { *out << c.name; }

class AutoFillOldWizardShortage : public AutoFillOldWizardTest,
                                  public ::testing::WithParamInterface<ShortageCase> {};

TEST_P(AutoFillOldWizardShortage, AsksBeforeLeavingPagesBlank) {
  const ShortageCase& c = GetParam();
  // Three photos are too few for either count, 4 or 8 pages, so each case brings up the question.
  Execute(3);
  wizard_.SelectPageCount(c.pageCountIndex);
  dialogs_.Answer = c.answer;
  EXPECT_EQ(wizard_.Accept(), c.result);
  EXPECT_EQ(dialogs_.Questions,
            std::vector<std::string>{TShortageQuestion::Text(c.smallestSelected)});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AutoFillOldWizardShortage,
    ::testing::Values(ShortageCase{"SmallestCountYes", 0, true, true, TAutoFillOldWizard::kOk},
                      ShortageCase{"LargerCountNo", 1, false, false, std::nullopt},
                      ShortageCase{"LargerCountYes", 1, true, false, TAutoFillOldWizard::kOk}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoFillOldWizardTest, ByNameReordersThePhotosBeforeEachLayoutAndOriginalKeepsThatOrder) {
  Execute(3);
  // The fixture names later photos lower.
  const std::string last = wizard_.Photos().back()->Path;
  wizard_.Choices().Order = TPhotoOrder::ByName;
  wizard_.LayoutPreview();
  EXPECT_EQ(wizard_.Photos().front()->Path, last);
  wizard_.Choices().Order = TPhotoOrder::Original;
  // By name this later photo would sort to the front, so finding the earlier one still there shows
  // that Original leaves the list as it stands.
  AddPhotos(wizard_.Photos(), 1);
  wizard_.LayoutPreview();
  EXPECT_EQ(wizard_.Photos().front()->Path, last);
}

TEST_F(AutoFillOldWizardTest, CancelRebindsThePageList) {
  Execute(2);
  EXPECT_EQ(wizard_.Cancel(), TAutoFillOldWizard::kCancel);
  EXPECT_EQ(editor_.Calls, std::vector<std::string>{"rebind"});
}

}  // namespace
}  // namespace editor
