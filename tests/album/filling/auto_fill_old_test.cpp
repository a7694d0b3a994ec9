/*
 * Runs the older automatic filling on a small album and checks the frames, title and templates it
 * leaves on the pages. The fixture writes real pictures to disk, because this filling loads the
 * photos itself, and keeps the plans that the options point to. A test therefore creates its plans
 * first, then takes the options, then starts the filling. Template requests are answered by
 * callbacks that write to a log, so the order of the requests can be compared as text. The
 * document's update and undo switches must be back in place afterwards, even when the filling
 * fails.
 */
#include "album/filling/auto_fill_old.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/filling/pag.h"
#include "album/shapes/memo_shape.h"
#include "engine/raster/png_helpers.h"
#include "fake_plan_template.h"

namespace album {
namespace {

namespace fs = std::filesystem;

// A photo source that answers just whether it belongs to the back cover. The records keep a plain
// pointer to it, so it has to outlive the filling.
class TCoverItem : public IPlanSourceItem {
 public:
  explicit TCoverItem(bool back) : FBack(back) {}
  bool IsBackCover() const override { return FBack; }

 private:
  bool FBack;
};

// Left, top, width and height in tenths of a millimetre, rounded to whole numbers so that float
// noise does not break a comparison: 75 mm reads "750".
std::string Box(const engine::TdtpShape& shape) {
  auto text = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 10))); };
  return text(shape.DocLeft()) + "," + text(shape.DocTop()) + "," + text(shape.DocWidth()) + "," +
         text(shape.DocHeight());
}

// A wrap-around cover, a spread of two editable halves and one of its second half only; the
// older wizard's records name only the file and the rotation.
class AutoFillOld : public albumtest::AlbumTest {
 protected:
  AutoFillOld() {
    // Page 0 is the cover, page 1 has two editable halves and page 2 has its second half alone,
    // which makes three editable logical pages inside.
    albumtest::AddPages(Document(), {"DC", "EE", "NE"});
    Document().OpenWorkDir(dir_ / "album");
    fs::create_directories(dir_ / "photos");
  }

  std::string Picture(const std::string& name) {
    const fs::path file = dir_ / "photos" / name;
    // Wider than high, so the photo does not count as a portrait in the template requests.
    platform::TBitmap32 picture(60, 40);
    picture.Clear(platform::clRed32);
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return file.string();
  }
  // Plans are numbered from 0 in order of creation. The returned reference stays valid while the
  // list grows, because the list holds pointers to the plans.
  TPag& NewPlan(std::vector<std::unique_ptr<TPag>>& list, int photos,
                const IPlanSourceItem* source = nullptr) {
    list.push_back(std::make_unique<TPag>(static_cast<int>(list.size())));
    for (int i = 0; i < photos; ++i) {
      auto record = std::make_unique<Timapag>();
      // The counter is shared by every plan of the test, so no two records get the same file.
      record->FileName = Picture("p" + std::to_string(++pictures_) + ".png");
      record->Source = source;
      list.back()->AddImapag(std::move(record));
    }
    return *list.back();
  }
  TPag& Plan(int photos) { return NewPlan(plans_, photos); }
  // Collects the plans that exist at the time of the call; one added later is not in the options.
  // The pointers are borrowed from the fixture.
  TAutoFillOptions Options() {
    TAutoFillOptions options;
    options.PageCount = Document().GetEditablePageCount();
    for (const auto& plan : plans_) options.Plans.push_back(plan.get());
    for (const auto& plan : coverPlans_) options.CoverPlans.push_back(plan.get());
    options.TitleText = "Verano";
    return options;
  }
  static std::vector<TBitmapShape*> Frames(const TPage& page) {
    std::vector<TBitmapShape*> frames;
    // The exact type is compared, so shapes of classes derived from TBitmapShape are left out. The
    // frames keep the order they have on the page.
    for (int i = 0; i < page.GetShapeCount(); ++i)
      if (typeid(*page.GetShapes(i)) == typeid(TBitmapShape))
        frames.push_back(static_cast<TBitmapShape*>(page.GetShapes(i)));
    return frames;
  }

  std::vector<std::unique_ptr<TPag>> plans_;
  std::vector<std::unique_ptr<TPag>> coverPlans_;
  int pictures_ = 0;
};

// Logical pages are 300 x 300 mm side by side, the cover's top margin 10 mm.
TEST_F(AutoFillOld, TheCoverGetsItsPlansPhotosAndTheTitle) {
  const TCoverItem back(true), front(false);
  NewPlan(coverPlans_, 1, &back);
  NewPlan(coverPlans_, 1, &front);
  // The first cover plan now holds a back and a front photo. The second plan still has its own,
  // which would show up as a third frame if it were used.
  coverPlans_[0]->AddImapag(std::make_unique<Timapag>(coverPlans_[1]->GetImapag(0)));
  for (int i = 0; i < 3; ++i) Plan(1);

  Document().AutoFillPagesOld(Options());

  TPage& cover = *Document().GetPage(0);
  const std::vector<TBitmapShape*> frames = Frames(cover);
  ASSERT_EQ(frames.size(), 2u) << "the first cover plan only";
  EXPECT_EQ(Box(*frames[0]), "750,1600,1500,750") << "back cover: lower middle of side 0";
  // 300 + (300 - 150) / 2 = 375 mm from the left, centred on the second side. The title is centred
  // there as well, 300 + (300 - 180) / 2 = 360, and starts at 220, below the photo's end at 55 +
  // 150 = 205.
  EXPECT_EQ(Box(*frames[1]), "3750,550,1500,1500") << "front cover: middle of side 1";
  for (TBitmapShape* frame : frames) {
    EXPECT_FALSE(frame->GetEmpty());
    EXPECT_FALSE(frame->GetFixedParams());
  }
  TMemoShape* title = nullptr;
  for (int i = 0; i < cover.GetShapeCount(); ++i)
    if (auto* memo = dynamic_cast<TMemoShape*>(cover.GetShapes(i))) title = memo;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text(), "Verano");
  EXPECT_EQ(Box(*title), "3600,2200,1800,400");
  EXPECT_EQ(title->Alignment(), engine::TdtpTextBaseShape::taCenter);
  EXPECT_FLOAT_EQ(title->GetFontHeight(), 16);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle) << "the filling placed the title itself";
}

TEST_F(AutoFillOld, EachPlanLaysAGridOfItsPhotosAndMissingPlansTwoEmptyHalves) {
  // Two plans for three editable halves: the spread gets both, and the half spread is left without
  // one.
  Plan(3);
  Plan(1);
  std::vector<int> told;
  TAutoFillOptions options = Options();
  options.Frames = true;
  options.FrameColor = 0x00FF00;
  options.Progress = [&](int page, int count) {
    told.push_back(page);
    EXPECT_EQ(count, 3);
  };
  // Switched on beforehand, to see that the filling hands the setting back.
  Document().SetAutoPageUpdate(true);

  Document().AutoFillPagesOld(options);

  EXPECT_EQ(told, (std::vector<int>{1, 1, 2})) << "after each editable logical page";
  const std::vector<TBitmapShape*> spread = Frames(*Document().GetPage(1));
  ASSERT_EQ(spread.size(), 4u);
  // Three photos make a grid of 150 mm cells: photo 0 top left, photo 1 across the bottom, photo 2
  // top right. The second plan's single photo fills the other half, which starts at 300 mm.
  EXPECT_EQ(Box(*spread[0]), "0,0,1500,1500");
  EXPECT_EQ(Box(*spread[1]), "0,1500,3000,1500") << "photo 1 across the bottom";
  EXPECT_EQ(Box(*spread[2]), "1500,0,1500,1500");
  EXPECT_EQ(Box(*spread[3]), "3000,0,3000,3000");
  for (TBitmapShape* frame : spread) {
    EXPECT_FALSE(frame->GetEmpty()) << "the older filling loads the photos itself";
    EXPECT_TRUE(frame->GetFixedParams());
    auto* border = dynamic_cast<TMarc*>(TEffectsManager::FindEffect<TMarc>(frame));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetWidth(), TAutoFillOld::kFrameBorderWidth);
    EXPECT_EQ(border->GetColor(), 0x00FF00u);
  }
  const std::vector<TBitmapShape*> halves = Frames(*Document().GetPage(2));
  ASSERT_EQ(halves.size(), 2u);
  // The editable half starts at 300 mm and is split into two empty frames, each 300 x 150 mm, one
  // above the other.
  EXPECT_EQ(Box(*halves[0]), "3000,0,3000,1500");
  EXPECT_EQ(Box(*halves[1]), "3000,1500,3000,1500");
  EXPECT_TRUE(halves[0]->GetEmpty());
  EXPECT_EQ(Document().GetCurrentPageIndex(), 0);
  EXPECT_FALSE(Document().BulkUpdate());
  EXPECT_TRUE(Document().AutoPageUpdate());
  EXPECT_TRUE(Document().UndoEnabled());
  EXPECT_EQ(Document().GetUndoCaption(), "");
}

// The spread of two editable halves takes one template for both plans once its second half is
// laid out, from the file list; the half spread asks by its plan and gets none.
TEST_F(AutoFillOld, TemplatesComeByFileFirstThenByPlanAndTheListsRecordThem) {
  Plan(2);
  Plan(1);
  Plan(1);
  // The list is used from the front and each entry taken goes to the end. The file is taken for
  // the spread, leaving "" first; the half spread takes that, so the list ends up in its starting
  // order.
  std::vector<std::string> spreadFiles = {"/t/a.nvt", ""};
  std::vector<std::string> log;
  std::string quarter;  // a quarter across the spread, half way down, as the view then shows it
  Document().OnTemplateFileRequest = [&](const std::string& file,
                                         std::unique_ptr<IPlanTemplate>& result) {
    // Converted during the request, since the expected drop point depends on the view at that
    // moment. 150 mm is a quarter of the 600 mm spread and half of its 300 mm height.
    const platform::TFloatPoint p = Document().DocToClient({150, 150});
    quarter = std::to_string(static_cast<int>(p.X)) + "," + std::to_string(static_cast<int>(p.Y));
    log.push_back("file " + file);
    result = std::make_unique<albumtest::TFakePlanTemplate>(file, 0, log);
  };
  // The result is left null, so the filling goes on without a template.
  Document().OnPlanTemplateRequest = [&](int photos, int portraits, std::unique_ptr<IPlanTemplate>&,
                                         bool spread) {
    log.push_back("plan " + std::to_string(photos) + "/" + std::to_string(portraits) +
                  (spread ? " spread" : ""));
  };
  TAutoFillOptions options = Options();
  options.UseTemplates = true;
  options.SpreadTemplateFiles = &spreadFiles;

  Document().AutoFillPagesOld(options);

  // The drop line is written by the fake template itself, through the log it was given. "1/0" is
  // one photo and no portraits.
  EXPECT_EQ(log, (std::vector<std::string>{"file /t/a.nvt",
                                           "drop /t/a.nvt from /t/.thumbs/a.jpg at " + quarter,
                                           "plan 1/0 spread"}));
  EXPECT_EQ(spreadFiles, (std::vector<std::string>{"/t/a.nvt", ""}))
      << "each one used goes to the end, an empty entry where none was";
}

TEST_F(AutoFillOld, TemplateFilesAreSkippedWhenAskedAndPlansWithoutPhotosAskForNone) {
  // The spread's two plans exist but are empty, so neither asks for a template; the one request
  // comes from the half spread.
  Plan(0);
  Plan(0);
  Plan(1);
  std::vector<std::string> spreadFiles = {"/t/a.nvt"};
  std::vector<std::string> log;
  Document().OnTemplateFileRequest = [&](const std::string& file, std::unique_ptr<IPlanTemplate>&) {
    log.push_back("file " + file);
  };
  Document().OnPlanTemplateRequest = [&](int photos, int, std::unique_ptr<IPlanTemplate>&, bool) {
    log.push_back("plan " + std::to_string(photos));
  };
  TAutoFillOptions options = Options();
  options.UseTemplates = true;
  options.SkipTemplateFiles = true;
  options.SpreadTemplateFiles = &spreadFiles;

  Document().AutoFillPagesOld(options);

  EXPECT_EQ(log, (std::vector<std::string>{"plan 1"}));
  // Unlike a missing plan, which leaves two empty frames, an empty plan leaves none.
  EXPECT_EQ(Frames(*Document().GetPage(1)).size(), 0u) << "empty plans place nothing";
}

TEST_F(AutoFillOld, AFailingTemplateStopsTheFillingAndGivesTheSwitchesBack) {
  Plan(1);
  Plan(1);
  Plan(1);
  std::vector<std::string> log;
  Document().OnPlanTemplateRequest = [&](int, int, std::unique_ptr<IPlanTemplate>& result, bool) {
    auto failing = std::make_unique<albumtest::TFakePlanTemplate>("/t/b.nvt", 0, log);
    // The template is delivered normally and fails when it is dropped on the page, in the middle
    // of the filling.
    failing->FailDrop = true;
    result = std::move(failing);
  };
  TAutoFillOptions options = Options();
  options.UseTemplates = true;
  Document().SetAutoPageUpdate(true);
  EXPECT_THROW(Document().AutoFillPagesOld(options), std::runtime_error);
  // The exception reaches the caller, but the switches are restored on the way out; otherwise the
  // document would stay in bulk mode with undo off.
  EXPECT_FALSE(Document().BulkUpdate());
  EXPECT_TRUE(Document().AutoPageUpdate());
  EXPECT_TRUE(Document().UndoEnabled());
}

TEST_F(AutoFillOld, ATemplatesThumbnailLiesInItsFoldersThumbsFolder) {
  // The name keeps its stem and changes its extension to .jpg, the same path the drop in the
  // template test reports for /t/a.nvt.
  EXPECT_EQ(TAutoFillOld::TemplateThumbnail("/plantillas/boda.nvt"),
            "/plantillas/.thumbs/boda.jpg");
}

}  // namespace
}  // namespace album
