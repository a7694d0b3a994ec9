/*
 * Runs the automatic filling on small albums and checks which frame a photo gets, the frame's size
 * and effects, and the state of the document afterwards. The fixture opens an album of three pages
 * and keeps the plans in plans_; Options hands raw pointers to them to AutoFillPages, so a test
 * makes its plans first and calls Options after them. Plans are matched in order with the logical
 * pages behind the cover, two to a spread, so the fixture's album needs four. Tests that want
 * another album call NewDocument, open the work folder again and clear plans_.
 */
#include "album/filling/auto_fill.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/shadow.h"
#include "album/filling/pag.h"
#include "album/shapes/memo_shape.h"
#include "engine/raster/png_helpers.h"
#include "fake_plan_template.h"

namespace album {
namespace {

namespace fs = std::filesystem;

class AutoFill : public albumtest::AlbumTest {
 protected:
  AutoFill() {
    albumtest::AddPages(Document(), {"DC", "EE", "EE"});
    Document().OpenWorkDir(dir_ / "album");
    fs::create_directories(dir_ / "photos");
  }

  std::string Picture(const std::string& name, int width, int height) {
    const fs::path file = dir_ / "photos" / name;
    platform::TBitmap32 picture(width, height);
    picture.Clear(platform::clRed32);
    engine::SaveBitmap32ToPngFile(picture, file, false, 6);
    return file.string();
  }

  // A plan of the photos, each 60 x 40 pixels, with both file names as the current wizard
  // gives them.
  TPag& Plan(int photos) {
    // The index counts from 0, but the file names below use the size after this push and so count
    // from 1: the second photo of the first plan is p1_1.png.
    plans_.push_back(std::make_unique<TPag>(static_cast<int>(plans_.size())));
    for (int i = 0; i < photos; ++i) {
      auto record = std::make_unique<Timapag>();
      record->Width = 60;
      record->Height = 40;
      record->FileName = record->FileName2 =
          Picture("p" + std::to_string(plans_.size()) + "_" + std::to_string(i) + ".png", 60, 40);
      plans_.back()->AddImapag(std::move(record));
    }
    return *plans_.back();
  }

  // Takes a snapshot: a plan made after this call is not in the options, and clearing plans_
  // leaves their pointers dangling.
  TAutoFillOptions Options() {
    TAutoFillOptions options;
    options.PageCount = Document().GetEditablePageCount();
    for (const auto& plan : plans_) options.Plans.push_back(plan.get());
    options.MemoText = "Verano";
    return options;
  }

  // Compares the exact dynamic type, so shapes of derived classes such as the bar code are left
  // out, which a dynamic_cast would let in. The result keeps the page's shape order, and the tests
  // rely on it when they index frames.
  static std::vector<TBitmapShape*> Frames(const TPage& page) {
    std::vector<TBitmapShape*> frames;
    for (int i = 0; i < page.GetShapeCount(); ++i)
      if (typeid(*page.GetShapes(i)) == typeid(TBitmapShape))
        frames.push_back(static_cast<TBitmapShape*>(page.GetShapes(i)));
    return frames;
  }

  // Owns the plans behind the references from Plan and the pointers from Options. Because the
  // vector holds pointers, those references stay valid when it grows.
  std::vector<std::unique_ptr<TPag>> plans_;
};

// Plans 0 and 1 fill the two halves of document page 1, so their 1 + 3 photos give four frames.
// Plans 2 and 3 belong to document page 2, where the last plan's two photos give two.
TEST_F(AutoFill, EachPlanFillsItsLogicalPageAndTheCoverKeepsItsShapes) {
  TPag& one = Plan(1);
  TPag& three = Plan(3);
  Plan(0);
  Plan(2);
  auto memo = std::make_unique<TMemoShape>();
  TMemoShape& title = *memo;
  // This mark lets the filling write MemoText into the memo, although it places no frames on the
  // cover.
  title.SetUseInAutoMatic(true);
  Document().GetPage(0)->AddShape(std::move(memo));
  const int coverShapes = Document().GetPage(0)->GetShapeCount();
  std::vector<int> told;
  TAutoFillOptions options = Options();
  options.Frames = true;
  options.FrameColor = 0x0000FF;
  // Progress hears document pages, not plans: two calls for four plans. The count of 3 includes
  // the cover, which is not reported itself.
  options.Progress = [&](int page, int count) {
    told.push_back(page);
    EXPECT_EQ(count, 3);
  };

  Document().AutoFillPages(options);

  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  EXPECT_EQ(Document().GetPage(0)->GetShapeCount(), coverShapes);
  EXPECT_EQ(title.Text(), "Verano");
  const std::vector<TBitmapShape*> first = Frames(*Document().GetPage(1));
  ASSERT_EQ(first.size(), 4u);
  const TLogicPage& left = Document().GetPage(1)->GetLogicPage(0);
  EXPECT_FLOAT_EQ(first[0]->DocWidth(), left.Width()) << "one photo fills its logical page";
  // A record points at the frame its photo got. The frame of plan 0 comes first, so the third
  // photo of plan 1 has frame 3.
  EXPECT_EQ(one.GetImapag(0).Frame, first[0]);
  EXPECT_EQ(three.GetImapag(2).Frame, first[3]);
  EXPECT_EQ(Frames(*Document().GetPage(2)).size(), 2u) << "an empty plan places nothing";
  for (TBitmapShape* frame : first) {
    EXPECT_FALSE(frame->GetEmpty());
    EXPECT_TRUE(frame->GetFixedParams());
    auto* shadow = dynamic_cast<TShadow*>(TEffectsManager::FindEffect<TShadow>(frame));
    // ASSERT_NE leaves the test on null, so the lines after it may dereference the effect.
    ASSERT_NE(shadow, nullptr);
    EXPECT_TRUE(shadow->GetData()->Enabled());
    EXPECT_FLOAT_EQ(shadow->GetData()->Blur(), 5);
    EXPECT_FLOAT_EQ(shadow->GetData()->Intensity(), 0.8f);
    auto* border = dynamic_cast<TMarc*>(TEffectsManager::FindEffect<TMarc>(frame));
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetWidth(), TAutoFill::kFrameBorderWidth);
    EXPECT_EQ(border->GetColor(), 0x0000FFu);
  }
  EXPECT_FALSE(Document().BulkUpdate());
  EXPECT_TRUE(Document().UndoEnabled());
  EXPECT_EQ(Document().GetUndoCaption(), "");
}

// Fit-whole-photo, which the wizard always asks for: each grid frame takes the shape of the
// photo it gets, as the photo is shown, centred in its cell and showing the whole photo.
TEST_F(AutoFill, FitWholePhotoShapesEachFrameAfterItsPhoto) {
  struct TCase {
    const char* name;
    int rotation;
    float width, height;  // of the frame in a 300 x 300 logical page
  };
  // The photo is 60 x 40 and the cell 300 x 300. The smaller of 300 / 60 and 300 / 40 is 5, which
  // gives 300 x 200 and bands of 50. Turned by 90 degrees the photo counts as 40 x 60 and gives
  // 200 x 300.
  const std::vector<TCase> cases = {{"a landscape photo, bands above and below", 0, 300, 200},
                                    {"turned upright, bands left and right", 90, 200, 300}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    albumtest::AddPages(Document(), {"DC", "EE"});
    Document().OpenWorkDir(dir_ / "album");
    // Options passes on whatever plans_ holds, so plans of the previous case would be matched with
    // the new album's pages.
    plans_.clear();
    Plan(1).GetImapag(0).Rotation = c.rotation;
    // The spread has two logical pages and needs a second plan. As the last plan, an empty one
    // does not stretch the first across the spread.
    Plan(0);
    TAutoFillOptions options = Options();
    options.FitWholePhoto = true;
    Document().AutoFillPages(options);
    const std::vector<TBitmapShape*> frames = Frames(*Document().GetPage(1));
    ASSERT_EQ(frames.size(), 1u);
    const TBitmapShape& frame = *frames[0];
    EXPECT_FLOAT_EQ(frame.DocWidth(), c.width);
    EXPECT_FLOAT_EQ(frame.DocHeight(), c.height);
    EXPECT_FLOAT_EQ(frame.DocLeft(), (300 - c.width) / 2);
    EXPECT_FLOAT_EQ(frame.DocTop(), (300 - c.height) / 2);
    EXPECT_FLOAT_EQ(frame.InitX(), 0);
    EXPECT_FLOAT_EQ(frame.InitY(), 0);
  }
}

// The document must leave a failed filling as it entered it: bulk update left on, or undo left
// off, would affect the edits that follow.
TEST_F(AutoFill, AFillingThatFailsGivesTheSwitchesBack) {
  Plan(1);
  Plan(1);
  Plan(1);  // four editable logical pages, three plans
  try {
    Document().AutoFillPages(Options());
    // ADD_FAILURE records the failure and carries on, so the switches below are checked even when
    // nothing was thrown.
    ADD_FAILURE() << "more logical pages than plans";
  } catch (const EAlbumError& error) {
    EXPECT_STREQ(error.what(), TAutoFill::kPlansExhausted);
  }
  EXPECT_FALSE(Document().BulkUpdate());
  EXPECT_TRUE(Document().UndoEnabled());
}

TEST_F(AutoFill, AMissingBackgroundPictureStopsTheFillingClearly) {
  // Four plans match the four logical pages, so running out of plans cannot be what stops this
  // filling.
  for (int i = 0; i < 4; ++i) Plan(1);
  TAutoFillOptions options = Options();
  options.BackgroundIsColor = false;
  options.BackgroundFile = (dir_ / "none.png").string();
  try {
    Document().AutoFillPages(options);
    ADD_FAILURE() << "no background picture";
  } catch (const EAlbumError& error) {
    // With 0 as the start position rfind can match at the beginning alone, so this checks the
    // prefix and leaves the rest of the message open.
    EXPECT_EQ(std::string(error.what()).rfind(TAutoFill::kBackgroundCopyError, 0), 0u);
  }
  EXPECT_FALSE(Document().BulkUpdate());
  EXPECT_TRUE(Document().UndoEnabled());
}

TEST_F(AutoFill, APhotoGoesToAFrameOfTheOrientationItShowsFirst) {
  struct TCase {
    int width, height, rotation;
    bool landscape;
  };
  // A turn of 90 or 270 degrees swaps the sides, so 3000 x 2000 turned by 90 shows upright; 180
  // changes nothing. The square cases fix the tie: landscape unturned, upright after a quarter
  // turn.
  const TCase cases[] = {{3000, 2000, 0, true},   {3000, 2000, 90, false},
                         {2000, 3000, 270, true}, {2000, 3000, 180, false},
                         {2000, 2000, 0, true},   {2000, 2000, 90, false}};
  for (const TCase& c : cases)
    EXPECT_EQ(TAutoFill::ShowsLandscape(c.width, c.height, c.rotation), c.landscape)
        << c.width << "x" << c.height << " turned " << c.rotation;

  TPage& page = *Document().GetPage(1);
  std::vector<TBitmapShape*> frames;
  for (const auto& [width, height] : {std::pair{80.f, 40.f}, std::pair{40.f, 80.f}}) {
    auto frame = std::make_unique<TBitmapShape>();
    // The pointer is taken before the move, since the page owns the frame afterwards.
    frames.push_back(frame.get());
    page.AddShape(std::move(frame));
    frames.back()->SetDocBounds(10, 10, width, height);
  }
  EXPECT_EQ(TAutoFill::FindEmptyFrameByOrientation(frames, false), frames[1]);
  EXPECT_EQ(TAutoFill::FindEmptyFrameByOrientation(frames, true), frames[0]);
  albumtest::PointAt(*frames[1], "a.jpg");
  // With a file in it the upright frame no longer counts as empty. The search by orientation does
  // not fall back to the landscape frame; FindEmptyFrame is the one that ignores orientation.
  EXPECT_EQ(TAutoFill::FindEmptyFrameByOrientation(frames, false), nullptr);
  EXPECT_EQ(TAutoFill::FindEmptyFrame(frames), frames[0]);
}

// The first plan is followed by an empty one and so spans its spread; the editor gives it a
// template of two frames. The others get no template and a grid.
TEST_F(AutoFill, TheEditorsTemplateTakesThePhotosOfAPlan) {
  TPag& spanning = Plan(2);
  Plan(0);
  Plan(1);
  TPag& last = Plan(1);
  // The picture file stays 60 x 40; the upright photo in the request comes from the sizes in the
  // record.
  spanning.GetImapag(1).Width = 40;
  spanning.GetImapag(1).Height = 60;
  std::vector<std::string> log;
  Document().OnPlanTemplateRequest = [&](int photos, int portraits,
                                         std::unique_ptr<IPlanTemplate>& result, bool spread) {
    log.push_back(std::to_string(photos) + " photos, " + std::to_string(portraits) + " upright" +
                  (spread ? ", spread" : ""));
    // Leaving result null makes the filling fall back to its grid. The template writes to the same
    // log, so the order of requests and applications can be compared.
    if (spread) result = std::make_unique<albumtest::TFakePlanTemplate>("t.nvt", 2, log);
  };

  Document().AutoFillPages(Options());

  EXPECT_EQ(log, (std::vector<std::string>{"2 photos, 1 upright, spread", "apply first",
                                           "1 photos, 0 upright", "1 photos, 0 upright"}))
      << "a plan without photos asks for nothing";
  const std::vector<TBitmapShape*> first = Frames(*Document().GetPage(1));
  ASSERT_EQ(first.size(), 2u);
  EXPECT_FLOAT_EQ(first[0]->DocTop(), 10) << "the template's frames";
  EXPECT_FLOAT_EQ(first[1]->DocTop(), 60);
  EXPECT_EQ(spanning.GetImapag(0).Frame, first[0]);
  EXPECT_FALSE(first[1]->GetEmpty());
  EXPECT_NE(last.GetImapag(0).Frame, nullptr);
}

// Only an empty plan that is not the last one makes the plan before it span its spread.
TEST_F(AutoFill, AnEmptyLastPlanSpansNothing) {
  NewDocument();
  albumtest::AddPages(Document(), {"DC", "EE"});
  Document().OpenWorkDir(dir_ / "album");
  plans_.clear();
  Plan(2);
  Plan(0);
  std::vector<bool> spreads;
  Document().OnPlanTemplateRequest = [&](int, int, std::unique_ptr<IPlanTemplate>&, bool spread) {
    spreads.push_back(spread);
  };
  Document().AutoFillPages(Options());
  // One request, without a spread: the empty plan asks for nothing.
  EXPECT_EQ(spreads, std::vector<bool>{false});
}

TEST_F(AutoFill, ATemplateWithTooFewFramesStopsTheFillingAndGivesTheSwitchesBack) {
  for (int i = 0; i < 4; ++i) Plan(2);
  // Switched on so that the last check can tell a restored switch from one left off.
  Document().SetAutoPageUpdate(true);
  std::vector<std::string> log;
  Document().OnPlanTemplateRequest = [&](int, int, std::unique_ptr<IPlanTemplate>& result, bool) {
    result = std::make_unique<albumtest::TFakePlanTemplate>("t.nvt", 1, log);
  };
  try {
    Document().AutoFillPages(Options());
    ADD_FAILURE() << "two photos, one frame";
  } catch (const EAlbumError& error) {
    EXPECT_STREQ(error.what(), TAutoFill::kNoEmptyFrame);
  }
  EXPECT_FALSE(Document().BulkUpdate());
  EXPECT_TRUE(Document().UndoEnabled());
  EXPECT_TRUE(Document().AutoPageUpdate());
}

}  // namespace
}  // namespace album
