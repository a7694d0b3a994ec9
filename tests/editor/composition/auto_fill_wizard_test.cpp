/*
 * Walks the auto-fill wizard through its steps and checks the album, the document settings and the
 * calls the editor receives. After Start and the choice of photos, Next leads to the photo step,
 * OfferPageCounts lays out the best page count with quick copies, AcceptLayout loads the full
 * photos into the same frames, and Leave restores the document and hands over to the editor.
 * Passes serve window messages, so Leave can arrive in the middle of one; it is then held until
 * the pass has returned, when the caller fetches it with TakeExitAfterPass and calls Leave again.
 */
#include "editor/composition/auto_fill_wizard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <typeinfo>
#include <utility>

#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/shapes/background.h"
#include "album/shapes/memo_shape.h"
#include "wizard_fixture.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

class AutoFillWizardTest : public test::WizardTest {
 protected:
  void Start(std::vector<TProductVariant> variants) {
    wizard_.Start(Document(), std::move(variants), TProductVariant{});
  }

  // Chosen photos and the wizard on the page-count step with the best count laid out.
  void LayOut(int photos) {
    Start({Variant(4)});
    AddPhotos(wizard_.Photos(), photos);
    // Two calls lead from Cover over Background to Photos. A third would not move on, so
    // OfferPageCounts takes the last step.
    wizard_.Next();
    wizard_.Next();
    wizard_.OfferPageCounts();
  }

  std::vector<album::TBitmapShape*> VisibleFrames() const {
    std::vector<album::TBitmapShape*> frames;
    for (int p = 0; p < document_->GetPageCount(); ++p) {
      album::TPage& page = *document_->GetPage(p);
      // The exact type is compared, so shapes of classes derived from TBitmapShape are left out;
      // it also makes the static_cast below sound.
      for (int i = 0; i < page.GetShapeCount(); ++i)
        if (typeid(*page.GetShapes(i)) == typeid(album::TBitmapShape) &&
            page.GetShapes(i)->Visible())
          frames.push_back(static_cast<album::TBitmapShape*>(page.GetShapes(i)));
    }
    return frames;
  }

  TAutoFillWizard wizard_{editor_, progress_, dialogs_};
};

TEST(AutoFillWizardEdition, OnlyQuirnComposesWithTheCurrentWizard) {
  EXPECT_TRUE(TAutoFillWizard::ServesEdition("QUIRN"));
  // The edition name is matched with its case.
  EXPECT_FALSE(TAutoFillWizard::ServesEdition("quirn"));
  EXPECT_FALSE(TAutoFillWizard::ServesEdition(""));
}

TEST_F(AutoFillWizardTest, TheTitleGoesToTheCoversMarkedTextBoxesOnly) {
  album::TPage& cover = *Document().GetPage(0);
  auto marked = std::make_unique<album::TMemoShape>();
  marked->SetUseInAutoMatic(true);
  // The reference is taken before the move, which leaves the pointer null while the shape itself
  // lives on in the page.
  album::TMemoShape& title = *marked;
  cover.AddShape(std::move(marked));
  auto plain = std::make_unique<album::TMemoShape>();
  plain->SetText("Contraportada");
  album::TMemoShape& other = *plain;
  cover.AddShape(std::move(plain));
  Start({Variant(4)});
  wizard_.SetTitle("Verano");
  EXPECT_EQ(title.Text(), "Verano");
  EXPECT_EQ(other.Text(), "Contraportada");
  EXPECT_EQ(wizard_.Choices().Title, "Verano");
}

TEST_F(AutoFillWizardTest, TheSamplePageShowsTheBackgroundChosen) {
  Start({Variant(4)});
  const album::TPage& sample = *Document().GetPage(TAutoFillWizard::kSamplePage);
  wizard_.ChooseBackgroundColor(0x0000FF);
  // The choice is a TColor and the page holds a TColor32, so the expected value is converted
  // first.
  EXPECT_EQ(sample.GetBackground(0)->BackColor(), platform::ColorToColor32(0x0000FF));
  EXPECT_TRUE(wizard_.Choices().BackgroundIsColor);
  const std::string file = Picture("fondo.png");
  wizard_.ChooseBackgroundImage(file);
  // The page's file name is checked just for being set, while Choices must keep the very path that
  // was given.
  EXPECT_FALSE(sample.GetBackground(0)->FileName().empty());
  EXPECT_FALSE(wizard_.Choices().BackgroundIsColor);
  EXPECT_EQ(wizard_.Choices().BackgroundFile, file);
}

TEST_F(AutoFillWizardTest, TheSamplePagesVisiblePhotoFramesTakeTheBorderColour) {
  album::TPage& sample = *Document().GetPage(TAutoFillWizard::kSamplePage);
  auto shown = std::make_unique<album::TBitmapShape>();
  album::TBitmapShape& visible = *shown;
  sample.AddShape(std::move(shown));
  auto hidden = std::make_unique<album::TBitmapShape>();
  hidden->SetVisible(false);
  album::TBitmapShape& invisible = *hidden;
  sample.AddShape(std::move(hidden));
  Start({Variant(4)});
  wizard_.ChooseFrameColor(0x00FF00);
  // A missing border comes back as null and the cast keeps it null, so the assertion below stops
  // the test before the pointer is used.
  auto* border =
      static_cast<album::TMarc*>(album::TEffectsManager::FindEffect<album::TMarc>(&visible));
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->GetColor(), 0x00FF00);
  EXPECT_EQ(border->GetWidth(), TAutoFillWizard::kSampleBorderWidth);
  EXPECT_EQ(border->GetActive(), 1);
  // The hidden frame must get no border effect at all, not merely one in another colour.
  EXPECT_EQ(album::TEffectsManager::FindEffect<album::TMarc>(&invisible), nullptr);
  EXPECT_EQ(wizard_.Choices().FrameColor, 0x00FF00);
}

TEST_F(AutoFillWizardTest, StepsFollowTheButtons) {
  Start({Variant(4)});
  EXPECT_EQ(wizard_.Step(), TWizardStep::Cover);
  // Back on the first step has no effect.
  wizard_.Back();
  EXPECT_EQ(wizard_.Step(), TWizardStep::Cover);
  wizard_.Next();
  EXPECT_EQ(wizard_.Step(), TWizardStep::Background);
  wizard_.Next();
  EXPECT_EQ(wizard_.Step(), TWizardStep::Photos);
  // The photo step goes on only through the page counts.
  wizard_.Next();
  EXPECT_EQ(wizard_.Step(), TWizardStep::Photos);
  wizard_.Back();
  EXPECT_EQ(wizard_.Step(), TWizardStep::Background);
}

TEST_F(AutoFillWizardTest, LongWorkWaitsWhileTheProgressWindowShows) {
  Start({Variant(4)});
  AddPhotos(wizard_.Photos(), 8);
  // With the window visible, Next must leave the step at Cover and OfferPageCounts must produce no
  // plans, although 8 photos are there to lay out.
  progress_.Show();
  wizard_.Next();
  EXPECT_EQ(wizard_.Step(), TWizardStep::Cover);
  wizard_.OfferPageCounts();
  EXPECT_TRUE(wizard_.Plans().empty());
}

TEST_F(AutoFillWizardTest, TooFewPhotosForAnyPageCountStayOnThePhotoStep) {
  Start({Variant(4), Variant(8)});
  // Two photos are below the minimum of 4 named in the message, so nothing is offered, selected or
  // laid out.
  AddPhotos(wizard_.Photos(), 2);
  wizard_.Next();
  wizard_.Next();
  wizard_.OfferPageCounts();
  EXPECT_EQ(wizard_.Step(), TWizardStep::Photos);
  ASSERT_EQ(dialogs_.Informations.size(), 1u);
  EXPECT_EQ(dialogs_.Informations[0],
            "Debes seleccionar un mínimo de 4 y un máximo de 24 imágenes");
  EXPECT_TRUE(wizard_.PageCounts().empty());
  EXPECT_FALSE(wizard_.SelectedPageCount());
  EXPECT_TRUE(wizard_.Plans().empty());
}

TEST_F(AutoFillWizardTest, TheBestPageCountIsLaidOutWithQuickCopiesInTheFramesItChose) {
  LayOut(8);
  EXPECT_EQ(wizard_.Step(), TWizardStep::PageCount);
  // This is an index into the offered counts, not a number of pages: 0 stands for the single
  // variant of 4 pages.
  EXPECT_EQ(wizard_.SelectedPageCount(), 0);
  // 8 photos on 4 pages.
  EXPECT_EQ(wizard_.PhotosPerPageText(), "2,00 imágenes por página");
  EXPECT_FALSE(progress_.Visible());
  const auto records = Records(wizard_.Plans());
  ASSERT_EQ(records.size(), 8u);
  for (const album::Timapag* record : records) {
    // At this stage a record's FileName is the small copy in the preview folder and not the chosen
    // photo.
    EXPECT_EQ(fs::path(record->FileName).parent_path(), TCompositionLayout::DefaultPreviewFolder());
    EXPECT_TRUE(fs::exists(record->FileName)) << record->FileName;
    ASSERT_NE(record->Frame, nullptr);
    EXPECT_EQ(ShownWidth(*record->Frame), foundation::kThumbnailSide);
  }
}

TEST_F(AutoFillWizardTest, AcceptingTheLayoutLoadsTheFullPhotosIntoTheSameFrames) {
  LayOut(8);
  wizard_.AcceptLayout();
  EXPECT_EQ(wizard_.Step(), TWizardStep::Preview);
  // The full load counts page plans, not photos: 8 photos on 4 pages give a maximum of 4.
  EXPECT_EQ(progress_.Max, 4);
  EXPECT_FALSE(progress_.Visible());
  // The records still name the frames the quick pass chose, so the new width shows that the
  // picture was exchanged in place.
  for (const album::Timapag* record : Records(wizard_.Plans()))
    EXPECT_EQ(ShownWidth(*record->Frame), kPhotoWidth);
  // Trying again goes back to the page counts.
  wizard_.Back();
  EXPECT_EQ(wizard_.Step(), TWizardStep::PageCount);
}

TEST_F(AutoFillWizardTest, ANewPageCountGivesAFreshLayoutOfTheSamePhotos) {
  LayOut(8);
  // Taken by value, because the record it comes from need not outlive the next layout.
  const std::string firstCopy = Records(wizard_.Plans())[0]->FileName;
  wizard_.ChoosePageCount(0);
  const auto records = Records(wizard_.Plans());
  ASSERT_EQ(records.size(), 8u);
  EXPECT_EQ(records[0]->FileName, firstCopy);
  // The numbering starts again with each layout, so 8 photos end at 7B.bmp; a count carried on
  // from the first layout would end at 15B.bmp.
  EXPECT_EQ(fs::path(records[7]->FileName).filename(), "7B.bmp");
}

struct ExitCase {
  const char* name;
  TWizardExit exit;
  // The call the editor must receive after "rebind"; Cancel arrives there as "close".
  const char* call;
};

void PrintTo(const ExitCase& c, std::ostream* out) { *out << c.name; }

class AutoFillWizardExit : public AutoFillWizardTest,
                           public ::testing::WithParamInterface<ExitCase> {};

TEST_P(AutoFillWizardExit, PutsTheDocumentBackAndHandsOverToTheEditor) {
  Document().SetRenderDpm(2);
  Document().SetScale(3);
  Document().SetThumbnailWidth(150);
  Document().SetThumbnailHeight(90);
  // Read back once the setters have run, so the test expects what the document itself reports and
  // not the 2 passed in.
  const float renderDpm = Document().RenderDpm();
  LayOut(8);
  EXPECT_FLOAT_EQ(Document().RenderDpm(), TAutoFillWizard::kWizardRenderScale);
  EXPECT_FLOAT_EQ(Document().Scale(), TAutoFillWizard::kWizardRenderScale);
  EXPECT_EQ(Document().ThumbnailWidth(), TAutoFillWizard::kWizardThumbnailWidth);
  EXPECT_EQ(Document().ThumbnailHeight(), TAutoFillWizard::kWizardThumbnailHeight);
  // Automatic page updates stay off while the wizard has the document; Leave must turn them on
  // again.
  EXPECT_FALSE(Document().AutoPageUpdate());

  wizard_.Leave(GetParam().exit);

  EXPECT_FLOAT_EQ(Document().RenderDpm(), renderDpm);
  EXPECT_FLOAT_EQ(Document().Scale(), 3);
  EXPECT_EQ(Document().ThumbnailWidth(), 150);
  EXPECT_EQ(Document().ThumbnailHeight(), 90);
  EXPECT_TRUE(Document().AutoPageUpdate());
  EXPECT_FALSE(Document().BulkUpdate());
  // The order matters: the page list is bound again before the editor gets the call for the chosen
  // exit.
  EXPECT_EQ(editor_.Calls, (std::vector<std::string>{"rebind", GetParam().call}));
  EXPECT_FALSE(wizard_.Running());
  EXPECT_TRUE(wizard_.Photos().empty());
  EXPECT_TRUE(wizard_.Plans().empty());
}

INSTANTIATE_TEST_SUITE_P(WaysOut, AutoFillWizardExit,
                         ::testing::Values(ExitCase{"Edit", TWizardExit::Edit, "edit"},
                                           ExitCase{"Save", TWizardExit::Save, "save"},
                                           ExitCase{"Order", TWizardExit::Order, "order"},
                                           ExitCase{"Cancel", TWizardExit::Cancel, "close"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoFillWizardTest, KeepingTheCompositionKeepsThePhotos) {
  LayOut(8);
  wizard_.AcceptLayout();
  wizard_.Leave(TWizardExit::Order);
  int shown = 0;
  // A frame without a photo can still be visible, so the filled ones are counted rather than the
  // frames.
  for (const album::TBitmapShape* frame : VisibleFrames()) shown += frame->GetEmpty() ? 0 : 1;
  EXPECT_EQ(shown, 8);
}

TEST_F(AutoFillWizardTest, CancelWhitensDoublePagesAndEmptiesEveryVisiblePhotoFrame) {
  LayOut(8);
  wizard_.AcceptLayout();
  // Without a visible frame before the cancel, the check that the frames were emptied would prove
  // nothing.
  ASSERT_FALSE(VisibleFrames().empty());
  wizard_.Leave(TWizardExit::Cancel);
  for (int p = 0; p < Document().GetPageCount(); ++p) {
    const album::TPage& page = *Document().GetPage(p);
    // Pages with fewer than three background zones are not double pages, and the test expects
    // nothing of their background.
    if (page.GetBackgroundZoneCount() < 3) continue;
    EXPECT_EQ(page.GetBackground(0)->BackColor(), TAutoFillWizard::kDiscardedBackground) << p;
    EXPECT_TRUE(page.GetBackground(0)->FileName().empty()) << p;
  }
  for (const album::TBitmapShape* frame : VisibleFrames()) EXPECT_TRUE(frame->GetEmpty());
}

// The window serves its messages while a pass runs: a way out taken there stops the pass at its
// next step, and is taken once the pass has returned, with nothing of the pass still running.
class LeavingMidPass : public AutoFillWizardTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Serves the window's messages by leaving, once.
  class TLeavingProgress : public editortest::TRecordingProgress {
   public:
    std::function<void()> Leave;
    void ProcessMessages() override {
      // The callback is cleared before it runs, so a later or nested call of ProcessMessages in
      // the same pass cannot leave a second time.
      if (Leave) std::exchange(Leave, nullptr)();
    }
  };

  // Hides the recorder inherited from the fixture. It must be declared before wizard_, which is
  // built with it; the inherited wizard still uses the inherited recorder.
  TLeavingProgress progress_;
  TAutoFillWizard wizard_{editor_, progress_, dialogs_};
};

TEST_P(LeavingMidPass, StopsThePassThenLeaves) {
  const bool fullLoad = GetParam();
  // The fixture's Start and LayOut would drive the inherited wizard_, so the steps are spelled out
  // here on the one declared above.
  wizard_.Start(Document(), {Variant(4)}, TProductVariant{});
  AddPhotos(wizard_.Photos(), 8);
  wizard_.Next();
  wizard_.Next();
  // Runs inside the pass. Leave must only note the exit here: the wizard is still running when it
  // returns, and the editor hears nothing until the second Leave below.
  const auto leave = [this] {
    EXPECT_TRUE(wizard_.Passing());
    wizard_.Leave(TWizardExit::Cancel);
    EXPECT_TRUE(wizard_.Running()) << "the album stays the wizard's while the pass runs";
  };
  // The quick pass is interrupted in OfferPageCounts. For the full load the callback is set later,
  // since it fires once and the quick pass would use it up.
  if (!fullLoad) progress_.Leave = leave;
  wizard_.OfferPageCounts();
  if (fullLoad) {
    // The quick pass ran undisturbed, so no exit may be waiting before the full load starts.
    ASSERT_FALSE(wizard_.TakeExitAfterPass());
    progress_.Leave = leave;
    wizard_.AcceptLayout();
  }
  // An empty callback proves that it fired; otherwise the checks after it could pass without any
  // interruption.
  EXPECT_FALSE(progress_.Leave) << "the pass served the window's messages";
  EXPECT_FALSE(wizard_.Passing());
  EXPECT_FALSE(progress_.Visible());
  EXPECT_TRUE(editor_.Calls.empty());
  // The interrupted pass does not leave by itself. The caller takes the stored exit and passes it
  // to Leave, which now ends the run.
  ASSERT_EQ(wizard_.TakeExitAfterPass(), TWizardExit::Cancel);
  wizard_.Leave(TWizardExit::Cancel);
  EXPECT_FALSE(wizard_.Running());
  EXPECT_EQ(editor_.Calls, (std::vector<std::string>{"rebind", "close"}));
  for (const album::TBitmapShape* frame : VisibleFrames()) EXPECT_TRUE(frame->GetEmpty());
  // The next run lays the album out from the start.
  wizard_.Start(Document(), {Variant(4)}, TProductVariant{});
  AddPhotos(wizard_.Photos(), 8);
  wizard_.Next();
  wizard_.Next();
  wizard_.OfferPageCounts();
  EXPECT_EQ(Records(wizard_.Plans()).size(), 8u);
  for (const album::Timapag* record : Records(wizard_.Plans())) EXPECT_NE(record->Frame, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Passes, LeavingMidPass, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "FullLoad" : "QuickPass"; });

}  // namespace
}  // namespace editor
