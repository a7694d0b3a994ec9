// The photo frame's zoom, pan, fit, quarter turns, flips and effect removal.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "album/document/album_error.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/sepia.h"
#include "album/effects/virtual_image.h"
#include "album/shapes/clipart_shape.h"
#include "photo_frame_test_support.h"
#include "platform/number_text.h"

namespace album {
namespace {

namespace fs = std::filesystem;

// These tests drive one photo frame through its public setters and read back three things: the
// crop state (zoom, InitX, InitY), the text history of turns and flips, and the document's undo
// journal. Tests that count entries start from an empty journal, so a count of 1 means that the
// call under test recorded one entry. The pan tests also depend on the picture and frame sizes set
// up here, because their limits are computed in pixels from them.
class PhotoFrameCrop : public albumtest::PhotoFrameTest {
 protected:
  PhotoFrameCrop() { SaveMaskPictures(); }
  // A frame of 40 x 30 mm showing a picture twice as wide as the frame, with an empty journal.
  TBitmapShape& Framed() {
    TBitmapShape& frame = Frame();
    // At 150 dpi the 30 mm height is about 177 pixels, so the 160 x 60 picture is scaled to 177 *
    // 160 / 60 = 472 pixels wide, against a window of 236. Changing either size changes the pan
    // limits expected below.
    frame.SetFileName(Png("wide.png", 160, 60).string());
    Document().ClearUndo();
    return frame;
  }
  // The newest entry has the highest index. An empty journal gives an empty name instead of an
  // index of -1.
  std::string LastEntry() const {
    const int count = Document().GetUndoCount();
    return count ? Document().GetUndoCommand(count - 1)->PropertyName : "";
  }
};

template <class T>
bool Has(const TBitmapShape& frame) {
  return TEffectsManager::FindEffect<T>(&frame) != nullptr;
}

// Step codes are 0 for anticlockwise, 1 for clockwise, 2 for a flip and 3 for a mirror. Each kept
// step is stored as its code and "@", so {1, 1, 0} grows to "1@1@" and the last step takes one
// turn away, leaving "1@". A flip or mirror is its own opposite, while a flip and a mirror do not
// cancel each other.
TEST_F(PhotoFrameCrop, QuarterTurnsAndFlipsCancelTheirOpposites) {
  struct TCase {
    const char* Name;
    std::vector<int> Steps;
    const char* History;
  };
  const std::vector<TCase> cases = {
      {"two clockwise, one anticlockwise", {1, 1, 0}, "1@"},
      {"anticlockwise then clockwise", {0, 1}, ""},
      {"flip twice", {2, 2}, ""},
      {"mirror twice", {3, 3}, ""},
      {"flip, mirror", {2, 3}, "2@3@"},
      {"clockwise twice", {1, 1}, "1@1@"},
      {"out of range", {4, -1}, ""},
  };
  for (const TCase& c : cases) {
    TBitmapShape& frame = Framed();
    for (int step : c.Steps) frame.RotateStep(step);
    EXPECT_EQ(frame.RotateHistoricText(), c.History) << c.Name;
  }
}

TEST_F(PhotoFrameCrop, FlipsOfAPhotoFrameGoIntoItsHistory) {
  TBitmapShape& frame = Framed();
  frame.SetFlipped(true);
  // The second true toggles back: the first call records "2@" and this one cancels it, so the
  // setter acts as a step and not as a stored flag.
  frame.SetFlipped(true);
  EXPECT_EQ(frame.RotateHistoricText(), "");
  frame.SetFlipped(false);
  frame.SetMirrored(false);
  EXPECT_EQ(frame.RotateHistoricText(), "") << "false never changes the history";
  frame.SetMirrored(true);
  EXPECT_EQ(frame.RotateHistoricText(), "3@");
  // The mirror lives in the history alone, so the flag getter still reads false after
  // SetMirrored(true).
  EXPECT_FALSE(frame.Flipped());
  EXPECT_FALSE(frame.Mirrored());
}

TEST_F(PhotoFrameCrop, AClipartFlipsAsAShape) {
  auto clipart = std::make_unique<TClipartShape>();
  // The reference is taken before the pointer moves into the page, which owns the shape from then
  // on.
  TClipartShape& shape = *clipart;
  Document().GetPage(0)->AddShape(std::move(clipart));
  Document().ClearUndo();
  shape.SetFlipped(true);
  EXPECT_TRUE(shape.Flipped());
  EXPECT_TRUE(shape.HasFlips({})) << "rendered through its buffer, which it flips";
  // Unlike a photo frame, a clipart keeps the flip in its flag and journals it as a crop entry,
  // whose name lists the fields its value carries.
  EXPECT_EQ(shape.RotateHistoricText(), "");
  EXPECT_EQ(LastEntry(), "Crop:angle@inix@iniy@zoom@flip@flop");
}

// Type 3 is stored as a single anticlockwise step, "0@", not as three clockwise ones. Type 0 is no
// turn at all, so it also leaves the crop origin at 0.5.
TEST_F(PhotoFrameCrop, RotateByTypeTurnsInSteps) {
  const std::vector<std::pair<int, std::string>> cases = {
      {0, ""}, {1, "1@"}, {2, "1@1@"}, {3, "0@"}};
  for (const auto& [code, history] : cases) {
    TBitmapShape& frame = Framed();
    frame.SetCropOrigin(0.5f, 0.5f);
    frame.RotateByType(code);
    EXPECT_EQ(frame.RotateHistoricText(), history) << code;
    EXPECT_EQ(frame.InitX(), code == 0 ? 0.5f : 0) << "a quarter turn shows the top-left corner";
  }
}

// A refused zoom still costs an undo entry, whereas setting the current zoom again records
// nothing. ZoomIn adds 0.1 to the starting zoom of 1.
TEST_F(PhotoFrameCrop, ZoomBelowOneIsJournaledButRefused) {
  TBitmapShape& frame = Framed();
  frame.SetZoomPercent(0.5f);
  EXPECT_EQ(frame.Zoom(), 1.0f);
  EXPECT_EQ(Document().GetUndoCount(), 1);
  EXPECT_EQ(LastEntry(), "Crop:angle@inix@iniy@zoom@flip@flop");
  Document().ClearUndo();
  frame.ZoomOut();
  EXPECT_EQ(frame.Zoom(), 1.0f);
  EXPECT_EQ(Document().GetUndoCount(), 1);
  Document().ClearUndo();
  frame.SetZoomPercent(1.0f);
  EXPECT_EQ(Document().GetUndoCount(), 0) << "the same zoom";
  const int width = frame.AmpProp();
  frame.ZoomIn();
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.1f);
  EXPECT_GT(frame.AmpProp(), width) << "the scale follows the zoom";
}

TEST_F(PhotoFrameCrop, PanningStaysInsideThePicture) {
  TBitmapShape& frame = Framed();
  const int window = 236;  // 40 mm at 150 dpi
  ASSERT_EQ(frame.AmpProp(), 472);
  frame.PanContent(10000, 0);
  // The furthest origin is (472 - 236) / 472 = 0.5: InitX is a fraction of the scaled picture's
  // width, and the window's right edge then meets the picture's.
  EXPECT_FLOAT_EQ(frame.InitX(), static_cast<float>(frame.AmpProp() - window) / frame.AmpProp());
  EXPECT_EQ(Document().GetUndoCount(), 1);
  frame.PanContent(10, 0);
  EXPECT_EQ(Document().GetUndoCount(), 1) << "no move, no entry";
  frame.PanContent(0, 50);
  EXPECT_EQ(frame.InitY(), 0) << "the picture is as high as the frame";
  frame.PanContent(-10000, 0);
  EXPECT_EQ(frame.InitX(), 0);
}

// A pan stored past the picture's edge (the frame was narrower when it was panned) shows the
// picture's last window, as wide as the frame.
TEST_F(PhotoFrameCrop, APanPastThePictureShowsItsLastWindow) {
  TBitmapShape& frame = Framed();
  const float dpm = 150 / 25.4f;
  frame.PanContent(10000, 0);
  const platform::TRect last = frame.GetCropRect(*frame.Photo(), dpm);
  EXPECT_EQ(last.Right, 160);
  // SetInitX stores 0.9 without the limit PanContent applies, so GetCropRect has to pull the
  // window back. The window is half the picture, so it ends at column 160 instead of running past
  // it.
  frame.SetInitX(0.9f);
  const platform::TRect shown = frame.GetCropRect(*frame.Photo(), dpm);
  EXPECT_EQ(std::vector<int>({shown.Left, shown.Top, shown.Right, shown.Bottom}),
            std::vector<int>({last.Left, last.Top, last.Right, last.Bottom}));
}

TEST_F(PhotoFrameCrop, AMousePanLocksTheFrameInPlace) {
  TBitmapShape& frame = Framed();
  frame.StartPan(100, 100);
  EXPECT_TRUE(frame.Panning());
  EXPECT_FALSE(frame.AllowMove());
  // Dragging from x = 100 to x = 60 moves the picture 40 pixels left, so the origin moves right by
  // 40 / 472 of the width.
  frame.MouseMove({true, false, false, false, 60, 100});
  EXPECT_FLOAT_EQ(frame.InitX(), 40.0f / 472) << "a mouse move pans";
  frame.EndPan();
  frame.MouseMove({false, false, false, false, 100, 100});
  EXPECT_FLOAT_EQ(frame.InitX(), 40.0f / 472) << "and only while panning";
  EXPECT_FALSE(frame.Panning());
  EXPECT_TRUE(frame.AllowMove());
}

TEST_F(PhotoFrameCrop, FitToPhotoMovesALockedFrameAndKeepsItLocked) {
  TBitmapShape& frame = Framed();
  frame.SetFixedParams(true);
  Document().ClearUndo();
  // The entry's fields are the lock (-1 for locked, 0 for unlocked), height, width, left, top and
  // zoom. Height comes before width, the reverse of FitToPhoto's arguments.
  const std::string before = "-1@30@40@" + platform::FloatToText(frame.DocLeft()) + "@" +
                             platform::FloatToText(frame.DocTop()) + "@1";
  frame.FitToPhoto(20, 10, 50, 60, 1.5f);
  EXPECT_FLOAT_EQ(frame.DocWidth(), 20);
  EXPECT_FLOAT_EQ(frame.DocHeight(), 10);
  EXPECT_FLOAT_EQ(frame.DocLeft(), 50);
  EXPECT_FLOAT_EQ(frame.DocTop(), 60);
  EXPECT_FLOAT_EQ(frame.Zoom(), 1.5f);
  EXPECT_TRUE(frame.GetFixedParams());
  ASSERT_EQ(Document().GetUndoCount(), 1) << "one step";
  EXPECT_EQ(Document().GetUndoCommand(0)->Value, before);
}

// The border and the alpha frame count as frames and go only when asked. The alpha mask stays in
// both runs, and the history and zoom are reset in both.
TEST_F(PhotoFrameCrop, RemovingAllEffectsKeepsMasksAndFramesUnlessAsked) {
  for (bool removeFrames : {false, true}) {
    SCOPED_TRACE(removeFrames);
    TBitmapShape& frame = Framed();
    frame.SetMarc(1, 0xFF, 3);
    frame.SetAlphaFrame(1, "frame.png");
    frame.SetAlphaMask(1, "mask.png");
    TEffectsManager::AddEffectToShape(frame, std::make_unique<TSepia>());
    frame.SetSatContBrill(10, 20, 30);
    frame.RotateStep(1);
    frame.SetZoomPercent(2);
    frame.RemoveAllEffects(removeFrames);
    EXPECT_FALSE(Has<TSepia>(frame));
    EXPECT_TRUE(Has<TAlphaMask>(frame));
    EXPECT_EQ(Has<TMarc>(frame), !removeFrames);
    EXPECT_EQ(Has<TAlphaFrame>(frame), !removeFrames);
    EXPECT_TRUE(Has<TSatBrillCont>(frame)) << "registered in the document";
    EXPECT_EQ(frame.RotateHistoricText(), "");
    EXPECT_EQ(frame.Zoom(), 1.0f);
  }
}

// A shape whose deletion of effects deletes nothing.
class TStubbornFrame : public TBitmapShape {
 public:
  // Counting without deleting leaves the effect count unchanged, which would keep a loop that
  // waits for the list to empty running forever. One recorded deletion shows that RemoveAllEffects
  // gives up at the first attempt without progress.
  void DeleteEffect(int /*index*/) override { ++Deletions; }
  int Deletions = 0;
};

TEST_F(PhotoFrameCrop, RemovingAllEffectsEndsWhenADeletionDeletesNothing) {
  auto stubborn = std::make_unique<TStubbornFrame>();
  TStubbornFrame& frame = *stubborn;
  Document().GetPage(0)->AddShape(std::move(stubborn));
  TEffectsManager::AddEffectToShape(frame, std::make_unique<TSepia>());
  frame.RemoveAllEffects(true);
  EXPECT_EQ(frame.Deletions, 1);
  EXPECT_TRUE(Has<TSepia>(frame));
}

TEST_F(PhotoFrameCrop, ANewPictureResetsTheCorrectionsOutsideTheCopyPasteManager) {
  TBitmapShape& frame = Framed();
  frame.SetSatContBrill(10, 20, 30);
  frame.RotateStep(1);
  frame.SetFileName(Png("same-name-elsewhere.png", 50, 50).string());
  EXPECT_EQ(frame.RotateHistoricText(), "1@") << "the copy-paste manager keeps them";

  // With the manager off, a new picture clears the history and drops the sepia. The colour
  // correction stays on the frame and only its values are reset, so Sat reads 255 and not 10.
  Document().SetUseCopyPasteManager(false);
  TEffectsManager::AddEffectToShape(frame, std::make_unique<TSepia>());
  frame.SetFileName(Png("other.png", 50, 50).string());
  EXPECT_EQ(frame.RotateHistoricText(), "");
  EXPECT_FALSE(Has<TSepia>(frame));
  EXPECT_EQ(
      static_cast<TSatBrillCont*>(TEffectsManager::FindEffect<TSatBrillCont>(&frame))->Data().Sat(),
      255);
}

TEST_F(PhotoFrameCrop, ClearingAFrameDeletesItsBorder) {
  TBitmapShape& frame = Framed();
  frame.SetMarc(1, 0xFF, 3);
  frame.ClearContent();
  EXPECT_FALSE(Has<TMarc>(frame));
  EXPECT_TRUE(frame.GetEmpty());
}

TEST_F(PhotoFrameCrop, ActiveEffectsMakeTheFrameRenderThroughItsBuffer) {
  TBitmapShape& frame = Frame();
  // Enough pixels for the print size: no resolution alert to show.
  frame.SetSrcDimensions(800, 600);
  frame.SetFileName(Png("sharp.png", 800, 600).string());
  const engine::TdtpPaintInfo info;
  EXPECT_FALSE(frame.HasActiveEffects(info));
  frame.RotateStep(1);
  EXPECT_TRUE(frame.HasActiveEffects(info));
  // This turn cancels the earlier one, so the border alone accounts for the active effects checked
  // next.
  frame.RotateStep(0);
  frame.SetMarc(1, 0xFF, 3);
  EXPECT_TRUE(frame.HasActiveEffects(info));
  EXPECT_TRUE(frame.HasFlips(info));
}

// The alpha frame and alpha mask getters return only the file name, but the shape mask getter
// returns the whole path it was given.
TEST_F(PhotoFrameCrop, MasksNameTheirFiles) {
  TBitmapShape& frame = Framed();
  EXPECT_EQ(frame.GetAlphaFrameName(), "");
  frame.SetAlphaFrame(1, "/masks/frame.png");
  frame.SetAlphaMask(1, "/masks/mask.png");
  frame.AddMskForma("/masks/heart.png");
  frame.AddMskMarc("");
  EXPECT_EQ(frame.GetAlphaFrameName(), "frame.png") << "the file-name part";
  EXPECT_EQ(frame.GetAlphaMaskName(), "mask.png");
  EXPECT_EQ(frame.GetAlphaDoubleMaskName(), "");
  EXPECT_EQ(frame.GetMskFormaName(), "/masks/heart.png");
  EXPECT_EQ(frame.GetMskMarcName(), "") << "no mask file, no mask";
}

TEST_F(PhotoFrameCrop, AVirtualImageSwitchedOffMakesAVirtualImage) {
  TBitmapShape& frame = Framed();
  auto image = std::make_unique<TVirtualImage>();
  TVirtualImage& added = *image;
  TEffectsManager::AddEffectToShape(frame, std::move(image));
  EXPECT_FALSE(frame.IsVirtualImage());
  // The effect's presence is not enough: the frame counts as a virtual image once its preview is
  // disabled, and it then yields no empty twin.
  added.SetDisabledPreview(true);
  EXPECT_TRUE(frame.IsVirtualImage());
  EXPECT_EQ(frame.CreateEmptyTwin(), nullptr);
}

TEST_F(PhotoFrameCrop, MovingToAFolderRepointsThePicture) {
  TBitmapShape& frame = Framed();
  const std::string before = frame.FileName();
  const fs::path missing = dir_ / "nowhere";
  try {
    frame.MoveToFolder(missing);
    // Reaching this line means that nothing was thrown. ADD_FAILURE lets the test go on to check
    // that the file name is unchanged.
    ADD_FAILURE() << "no error";
  } catch (const EAlbumError& e) {
    EXPECT_EQ(std::string(e.what()), "No existe el directorio \"" + missing.string() + "\"");
  }
  EXPECT_EQ(frame.FileName(), before);
  const fs::path moved = dir_ / "moved";
  fs::create_directories(moved);
  frame.MoveToFolder(moved);
  EXPECT_EQ(frame.FileName(), (moved / "wide.png").string());
}

}  // namespace
}  // namespace album
