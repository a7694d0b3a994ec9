// The background shape: plain colours, pictures, its journal, its XML and the guide marks.
#include "album/shapes/background.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "../picture_album_test.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/shadow.h"
#include "album/shapes/guide_marks.h"
#include "engine/shapes/undo_group.h"
#include "engine/storage/xml_values.h"
#include "platform/blend.h"

namespace album {
namespace {

// The top byte is the alpha value, so these three are opaque.
constexpr platform::TColor32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlack = 0xFF000000;

class Background : public albumtest::PictureAlbumTest {
 protected:
  Background() : PictureAlbumTest({"P"}) { Document().SetTemplateVersion(2); }

  TPage& Page() { return *Document().GetPage(0); }
  TBackGround& Back() { return *Page().GetBackground(0); }

  // The background painted alone at one pixel per millimetre: device and local coordinates
  // are the same.
  platform::TBitmap32 Painted(engine::TDeviceType mode) {
    TBackGround& back = Back();
    platform::TBitmap32 target(static_cast<int>(back.DocWidth()),
                               static_cast<int>(back.DocHeight()));
    // A known ground: marks that are half transparent blend with black, and a pixel left unpainted
    // reads as kBlack.
    target.Clear(kBlack);
    engine::TdtpPaintInfo info;
    info.Mode = mode;
    info.FreeBufferAfter = true;
    back.PaintTo(target, {0, 0, back.DocWidth(), back.DocHeight()}, true, info);
    return target;
  }
  static platform::TColor32 Centre(const platform::TBitmap32& bitmap) {
    return bitmap.Pixel(bitmap.Width() / 2, bitmap.Height() / 2);
  }
};

TEST_F(Background, APlainColourIsATwentyPixelResourceJournaledWithTheFormerPicture) {
  const std::string photo = Png("sea.png", kGreen).string();
  Back().SetFileName(photo);
  // The count before the change is also the index of the first entry the change adds to the
  // journal.
  const int before = Document().GetUndoCount();
  Back().SetBackColor(kRed);
  EXPECT_FALSE(Back().GetEmpty());
  EXPECT_TRUE(Back().GetIsResource());
  EXPECT_EQ(Back().BackColor(), kRed);
  EXPECT_EQ(Back().FileName(), "");
  engine::TdtpBitmapResource& resource = Back().Picture();
  // The bitmap is read between BeginAccess and EndAccess, and its pointer is not used after that.
  resource.BeginAccess();
  const platform::TBitmap32* plain = resource.GetBitmap();
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Width(), TBackGround::kColorSide);
  EXPECT_EQ(plain->Height(), TBackGround::kColorSide);
  // The far corner of a square of 20 pixels, so the colour reaches the last row and column.
  EXPECT_EQ(plain->Pixel(19, 19), kRed);
  resource.EndAccess();
  const engine::TdtpCommand* entry = Document().GetUndoCommand(before);
  ASSERT_NE(entry, nullptr);
  // The entry holds the state to go back to, joined with @ signs; a true is-resource flag is
  // written as -1.
  EXPECT_EQ(entry->PropertyName, TBackGround::kContentKey);
  // Made before the editor started, the background still counted as a resource.
  EXPECT_EQ(entry->Value, photo + "@0@-1@0") << "file, colour, is-resource and empty before";
  EXPECT_EQ(Centre(Painted(engine::dtPrinter)), kRed);
}

// A hint needs two things, a picture and the resource flag off. The first step has both, the plain
// colour fails on the flag, and the cleared background has the flag off but no picture. In the
// last two steps the hint reads back empty although one was set.
TEST_F(Background, HintsOnlyOverAPhotoOfItsOwn) {
  Back().SetFileName(Png("sea.png", kGreen).string());
  Back().SetIsResource(false);
  Back().SetHintText("poor");
  EXPECT_EQ(Back().Hint(), "poor");
  Back().SetBackColor(kRed);  // a plain colour is a resource
  Back().SetHintText("poor");
  EXPECT_EQ(Back().Hint(), "");
  Back().ClearContent();
  Back().SetIsResource(false);
  Back().SetHintText("poor");
  EXPECT_EQ(Back().Hint(), "");
}

TEST_F(Background, UndoOfAColourBringsThePictureBackFromItsUndoCopy) {
  Back().SetFileName(Png("sea.png", kGreen).string());
  // Proves that the picture was loaded and painted before the change, so the green at the end
  // really is its return.
  ASSERT_EQ(Centre(Painted(engine::dtPrinter)), kGreen);
  // The group makes the colour change one undo step, so a single Undo takes it back.
  engine::InUndoGroup(Back(), "Fondo", [&] { Back().SetBackColor(kRed); });
  // With the original gone, the picture can come back from the undo copy alone.
  std::filesystem::remove(Document().GetImaSrcDir() / "sea.png");
  Document().Undo();
  EXPECT_FALSE(Back().GetEmpty());
  // Checked for not being empty and no more, since the name may now be that of the copy.
  EXPECT_NE(Back().FileName(), "");
  EXPECT_EQ(Centre(Painted(engine::dtPrinter)), kGreen);
  EXPECT_GT(Document().GetRedoCount(), 0) << "the replay journals the colour for redo";
}

TEST_F(Background, ThePlaceholderPictureIsRefusedInAnyCase) {
  // The colour gives the background content that a refused file name must leave alone: it stays
  // filled and has no file name.
  Back().SetBackColor(kRed);
  for (const char* name : {"VOIDIMA.PNG", "voidima.png", "VoidIma.Png"}) {
    Back().SetFileName((Document().GetImaSrcDir() / name).string());
    EXPECT_EQ(Back().FileName(), "") << name;
    EXPECT_FALSE(Back().GetEmpty()) << name;
  }
}

TEST_F(Background, TheStoredColourWinsOverAStoredPicture) {
  struct Case {
    const char* name;
    const char* attributes;
    platform::TColor32 color;
  };
  // Colours are stored as signed 32-bit numbers: 0xFFFF0000 minus 2 to the power of 32 is -65536,
  // opaque red. Without a stored colour the value is 0, and the background still does not count as
  // empty.
  const Case cases[] = {
      {"no colour stored", "", 0},
      {"a colour and a picture", "<backcolor>-65536</backcolor><filename>sea.png</filename>", kRed},
  };
  for (const Case& c : cases) {
    pugi::xml_document xml;
    const std::string text = std::string("<Shape>") + c.attributes + "</Shape>";
    ASSERT_TRUE(xml.load_string(text.c_str())) << c.name;
    Back().LoadFromXml(xml.first_child());
    // The element carries no bounds, so the page lays its backgrounds out again before their size
    // is used for painting.
    Page().RelayoutBackgrounds();
    EXPECT_EQ(Back().BackColor(), c.color) << c.name;
    EXPECT_EQ(Back().FileName(), "") << c.name;
    EXPECT_FALSE(Back().GetEmpty()) << c.name;
    pugi::xml_document saved;
    Back().SaveToXml(saved.append_child("Shape"));
    // The cast brings the expected colour into the signed form in which it is stored.
    EXPECT_EQ(engine::ReadInteger(saved.first_child(), "backcolor", 0),
              static_cast<int32_t>(c.color))
        << c.name;
  }
  // The loop leaves its last case loaded, so the red one is painted here.
  EXPECT_EQ(Centre(Painted(engine::dtPrinter)), kRed);
}

TEST_F(Background, APatternOfHalfTransparentSquaresShowsOnScreenOnly) {
  Back().SetBackColor(kBlack);
  Document().SetHelperMethod(engine::hmPattern);
  const platform::TBitmap32 screen = Painted(engine::dtScreen);
  const int left = 0, top = 0;
  // The expected colours are blended over black as the painting does it, because the marks are
  // half transparent and do not appear in their own colours.
  const platform::TColor32 grey = platform::MergeReg(TGuideMarks::kPatternDark, kBlack);
  const platform::TColor32 white = platform::MergeReg(TGuideMarks::kPatternLight, kBlack);
  // The squares are 8 pixels wide: pixel 7 still belongs to the first and pixel 8 to the next. One
  // step right or down changes the colour, and a step in both directions brings it back.
  EXPECT_EQ(screen.Pixel(left, top), grey);
  EXPECT_EQ(screen.Pixel(left + 7, top + 7), grey);
  EXPECT_EQ(screen.Pixel(left + 8, top), white);
  EXPECT_EQ(screen.Pixel(left, top + 8), white);
  EXPECT_EQ(screen.Pixel(left + 8, top + 8), grey);
  // Both output devices must show the plain colour, or the helper pattern would end up in the
  // finished page.
  for (engine::TDeviceType output : {engine::dtPrinter, engine::dtTransparent})
    EXPECT_EQ(Painted(output).Pixel(left, top), kBlack) << int(output);
}

TEST_F(Background, GridAndDotsFollowTheGridStepFromTheTopLeftCorner) {
  Back().SetBackColor(kBlack);
  Page().SetIsDefaultPage(false);
  const float grid = Page().GetGridSize();
  // With a grid step of 10, step would be the crossing at 10, 10 and between the middle of a cell
  // at 15, 15. Combining the X of step with the Y of between gives a point on a vertical line away
  // from a crossing, which tells the grid from the dots.
  const platform::TPoint step{static_cast<int>(grid), static_cast<int>(grid)};
  const platform::TPoint between{static_cast<int>(grid * 1.5f), static_cast<int>(grid * 1.5f)};
  struct Case {
    engine::THelperMethod method;
    bool onLine, atCrossing;
  };
  for (const Case& c : {Case{engine::hmNone, false, false}, Case{engine::hmGrid, true, true},
                        Case{engine::hmDots, false, true}}) {
    Document().SetHelperMethod(c.method);
    const platform::TBitmap32 screen = Painted(engine::dtScreen);
    EXPECT_EQ(screen.Pixel(step.X, between.Y) != kBlack, c.onLine) << int(c.method);
    EXPECT_EQ(screen.Pixel(step.X, step.Y) != kBlack, c.atCrossing) << int(c.method);
    EXPECT_EQ(screen.Pixel(between.X, between.Y), kBlack) << int(c.method);
    EXPECT_EQ(Painted(engine::dtPrinter).Pixel(step.X, step.Y), kBlack) << int(c.method);
  }
}

TEST_F(Background, ASwapLeavesTheBackgroundWithoutMarginsFramesOrMasks) {
  Back().SetFileName(Png("sea.png", kGreen).string());
  Back().SetIsResource(false);
  // The four effects are put on first, so that their absence after the swap is a result of the
  // swap.
  TEffectsManager manager(&Back());
  manager.AddEffectClass<TMarc>();
  manager.AddEffectClass<TAlphaFrame>();
  manager.AddEffectClass<TAlphaMask>();
  manager.AddEffectClass<TAlphaDoubleMask>();
  TBitmapShape& frame = Frame(Page(), 10, Png("sun.png", kRed));
  ASSERT_TRUE(Back().CanSwapContent(&frame));
  Back().SwapContent(&frame);
  // Red is the frame's picture, so the content did change places.
  EXPECT_EQ(Centre(Painted(engine::dtPrinter)), kRed);
  EXPECT_EQ(TEffectsManager::FindEffect<TMarc>(&Back()), nullptr);
  EXPECT_EQ(TEffectsManager::FindEffect<TAlphaFrame>(&Back()), nullptr);
  EXPECT_EQ(TEffectsManager::FindEffect<TAlphaMask>(&Back()), nullptr);
  EXPECT_EQ(TEffectsManager::FindEffect<TAlphaDoubleMask>(&Back()), nullptr);
}

TEST_F(Background, APhotosShadowComesOntoTheBackgroundSwitchedOff) {
  Back().SetFileName(Png("sea.png", kGreen).string());
  Back().SetIsResource(false);
  TBitmapShape& frame = Frame(Page(), 10, Png("sun.png", kRed));
  auto shadow = std::make_unique<TShadow>();
  // The shadow is on while it belongs to the frame; the swap brings the effect along but switches
  // it off.
  shadow->SetEnabled(true);
  TEffectsManager::AddEffectToShape(frame, std::move(shadow));
  Back().SwapContent(&frame);
  const auto* taken = TEffectsManager::FindEffect<TShadow>(&Back());
  ASSERT_NE(taken, nullptr);
  EXPECT_FALSE(taken->Enabled());
}

TEST_F(Background, OnlyASwapTakesItsStateAndItHasNoTwin) {
  Back().SetFileName(Png("sea.png", kGreen).string());
  // The argument says whether the state is asked for by a swap; for other uses the background
  // offers none.
  EXPECT_EQ(Back().GetStateTemplates(false), nullptr);
  EXPECT_NE(Back().GetStateTemplates(true), nullptr);
  EXPECT_EQ(Back().CreateEmptyTwin(), nullptr);
  EXPECT_FALSE(Back().AllowDelete());
  EXPECT_FALSE(Back().AllowEdit());
  EXPECT_FALSE(Back().AllowMove());
}

TEST_F(Background, APastedBackgroundGoesOntoTheCurrentPagesBackground) {
  Back().SetFileName(Png("sea.png", kGreen).string());
  albumtest::AddPages(Document(), {"P"});
  // The clone goes to whichever page is current, so the second page is made current while the
  // source stays on the first.
  Document().SetCurrentPage(1);
  foundation::ICCPItem* pasted = Back().CloneFor(Document());
  // What comes back is the background the page already had, not a new shape: it took over the
  // content.
  EXPECT_EQ(pasted, Document().GetPage(1)->GetBackground(0));
  EXPECT_EQ(Document().GetPage(1)->GetBackground(0)->FileName(), Back().FileName());

  TBackGround loose;
  EXPECT_EQ(loose.CloneFor(Document()), nullptr) << "a background on no page pastes nothing";
}

}  // namespace
}  // namespace album
