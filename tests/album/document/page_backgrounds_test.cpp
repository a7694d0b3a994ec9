// Background zones of pages and spreads: layout, previews, captions, images and effects, the
// zone of a drop, the page's journal entries and the swap of two photos.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../picture_album_test.h"
#include "album/document/album_error.h"
#include "album/document/double_page.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effects_manager.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/marc.h"
#include "album/shapes/background.h"
#include "engine/shapes/undo_group.h"

namespace album {
namespace {

// The top byte is the alpha, so these are opaque colours.
constexpr platform::TColor32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
constexpr platform::TColor32 kWhite = 0xFFFFFFFF;

// Pages: 0 a double cover, 1 a spread whose first half is hidden, 2 a spread, 3 a single page.
class PageBackgrounds : public albumtest::PictureAlbumTest {
 protected:
  // The codes stand in the order of the pages listed above. The tests address pages by that index,
  // so inserting or moving a code shifts them.
  PageBackgrounds() : PictureAlbumTest({"DC", "NE", "EE", "P"}) {
    Document().SetTemplateVersion(2);
  }

  TPage& Page(int index) { return *Document().GetPage(index); }
  // The cast is not checked, so this may be used for pages 0 to 2 but not for the single page at
  // index 3.
  TDoublePage& Spread(int index) { return static_cast<TDoublePage&>(Page(index)); }
  // Puts position, size and visibility in one string, so that one comparison covers them together.
  // Fractions are cut off, and a background that is not visible gets the suffix " hidden".
  static std::string Bounds(const TBackGround& background) {
    return std::to_string(static_cast<int>(background.DocLeft())) + "," +
           std::to_string(static_cast<int>(background.DocTop())) + "," +
           std::to_string(static_cast<int>(background.DocWidth())) + "," +
           std::to_string(static_cast<int>(background.DocHeight())) +
           (background.Visible() ? "" : " hidden");
  }
  // The user's action as one undo step.
  template <typename Body>
  void Step(TPage& page, Body body) {
    engine::InUndoGroup(page, "Fondo", body);
  }
};

// After the split flag changes, RelayoutBackgrounds places the zones anew. Without a split the
// first background takes the whole 600 by 300 and the second shrinks to nothing and is hidden.
TEST_F(PageBackgrounds, ASplitSpreadHasABackgroundPerHalfAndAnUnsplitOneOverTheWhole) {
  TDoublePage& spread = Spread(2);
  spread.RelayoutBackgrounds();
  EXPECT_EQ(Bounds(*spread.GetBackground(0)), "0,0,300,300");
  EXPECT_EQ(Bounds(*spread.GetBackground(1)), "300,0,300,300");
  spread.SetSplitBackground(false);
  spread.RelayoutBackgrounds();
  EXPECT_EQ(Bounds(*spread.GetBackground(0)), "0,0,600,300");
  EXPECT_EQ(Bounds(*spread.GetBackground(1)), "0,0,0,0 hidden");
  spread.SetSplitBackground(true);
  // New bounds lay the backgrounds out without a separate call. A square is not wider than high,
  // so the halves are stacked, each 150 high.
  spread.SetDocBounds(0, 0, 300, 300);
  EXPECT_EQ(Bounds(*spread.GetBackground(0)), "0,0,300,150") << "a square spread: top first";
  EXPECT_EQ(Bounds(*spread.GetBackground(1)), "0,150,300,150");
}

// The longer side becomes 150 and the other follows in proportion: 300 by 200 gives 150 * 200 /
// 300 = 100. A side of zero stays zero, so the preview has no area but is still built.
TEST_F(PageBackgrounds, PreviewsTakeThePagesProportionsOnAHundredAndFiftyPixels) {
  struct Case {
    float width, height;
    int previewWidth, previewHeight;
  };
  platform::TBitmap32 source(30, 20);
  source.Clear(kRed);
  TPage& page = Page(3);
  for (const Case& c : {Case{300, 200, 150, 100}, Case{200, 300, 100, 150},
                        Case{150, 150, 150, 150}, Case{0, 300, 0, 150}, Case{300, 0, 150, 0}}) {
    page.SetDocBounds(0, 0, c.width, c.height);
    const auto& previews = page.BuildBackgroundPreviews("sea.png", &source, 0);
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0]->Width(), c.previewWidth) << c.width << " x " << c.height;
    EXPECT_EQ(previews[0]->Height(), c.previewHeight) << c.width << " x " << c.height;
  }
  EXPECT_EQ(page.PreviewSource(), "sea.png");
  // A single page has just zone 0, and asking for the preview of another raises instead of
  // returning an empty picture.
  EXPECT_THROW(page.RenderBackgroundPreview(1, "sea.png", 0, &source), EAlbumError);
}

// A spread has three previews: first half, second half and whole. At 300 by 200 each is 150 by
// 100, and the half that is not chosen stays white so the user sees where the picture would go.
TEST_F(PageBackgrounds, ASpreadsZonePreviewShowsThePictureInItsHalfOnly) {
  TDoublePage& spread = Spread(2);
  spread.SetDocBounds(0, 0, 300, 200);
  platform::TBitmap32 source(10, 10);
  source.Clear(kRed);
  const auto& previews = spread.BuildBackgroundPreviews("sea.png", &source, 0);
  ASSERT_EQ(previews.size(), 3u);
  const platform::TBitmap32& second = *previews[1];
  ASSERT_EQ(second.Width(), 150);
  // The right edge is exclusive. Half of 151 is cut to 75, so the zone covers columns 75 to 149
  // and the odd last column belongs to neither half.
  EXPECT_EQ(spread.PreviewZoneRect(1, 151, 100).Left, 75);
  EXPECT_EQ(spread.PreviewZoneRect(1, 151, 100).Right, 150) << "column 150 stays white";
  EXPECT_EQ(second.Pixel(74, 50), kWhite);
  EXPECT_EQ(second.Pixel(75, 50), kRed);
  EXPECT_EQ(second.Pixel(149, 99), kRed);
  EXPECT_EQ(previews[2]->Pixel(0, 0), kRed);
  EXPECT_EQ(previews[0]->Pixel(80, 50), kWhite);
}

// The words follow the same rule as the layout: left and right when wider than high, otherwise top
// and bottom. The list of names differs for a square spread, where it stays empty although the
// captions are still given.
TEST_F(PageBackgrounds, CaptionsAndNamesOfTheZonesFollowTheSpreadsShape) {
  struct Case {
    float width, height;
    std::string first, second;
    std::string names;
  };
  const Case cases[] = {
      {600, 300, "Aplicar en la página Izquierda", "Aplicar en la página Derecha",
       "Izquierda,Derecha,Toda"},
      {300, 600, "Aplicar en la página Superior", "Aplicar en la página Inferior",
       "Superior,Inferior,Toda"},
      {300, 300, "Aplicar en la página Superior", "Aplicar en la página Inferior", ""},
  };
  TDoublePage& spread = Spread(2);
  for (const Case& c : cases) {
    spread.SetDocBounds(0, 0, c.width, c.height);
    std::string caption = "kept";
    spread.GetZoneCaption(0, caption);
    EXPECT_EQ(caption, c.first);
    spread.GetZoneCaption(1, caption);
    EXPECT_EQ(caption, c.second);
    spread.GetZoneCaption(2, caption);
    EXPECT_EQ(caption, "Aplicar a toda la página");
    // The string still holds the text of zone 2 from the call before, so finding it again shows
    // that an unknown zone leaves the caption as it was.
    spread.GetZoneCaption(3, caption);
    EXPECT_EQ(caption, "Aplicar a toda la página") << "no caption for another zone";
    std::vector<std::string> names;
    spread.GetZoneNames(names);
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ",") + name;
    EXPECT_EQ(joined, c.names) << c.width << " x " << c.height;
  }
  std::vector<std::string> names;
  // The first half of this spread is hidden, so just the second can be chosen, and a name for the
  // whole would offer nothing more.
  Spread(1).GetZoneNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Derecha"})) << "one editable half, no whole";
  std::string caption = "kept";
  // A single page clears the caption, since there is no choice of zone to describe.
  Page(3).GetZoneCaption(0, caption);
  EXPECT_EQ(caption, "");
}

TEST_F(PageBackgrounds, AnImageOnOneHalfOfAPlainCoverKeepsTheColourOnTheOther) {
  TDoublePage& cover = Spread(0);
  ASSERT_FALSE(cover.SplitBackground());
  // Zone 2 is the whole cover. Its blue goes to the one background that covers both halves, and
  // the image set next has to divide it.
  cover.SetBackgroundEffect(2, kBlue, nullptr);
  const std::string sea = Png("sea.png", kGreen).string();
  // Choosing one half turns the split on. The second background then takes over the blue, or the
  // half without the image would lose the colour it showed until now.
  TBackGround* result = cover.SetBackgroundImage(0, sea, "sea source.png", true, {8, 8}, false);
  ASSERT_EQ(result, cover.GetBackground(0));
  EXPECT_TRUE(cover.SplitBackground());
  EXPECT_EQ(result->FileName(), sea);
  EXPECT_EQ(result->FileNameSrc(), "sea source.png");
  EXPECT_EQ(Bounds(*result), "0,0,300,300");
  TBackGround& other = *cover.GetBackground(1);
  EXPECT_EQ(Bounds(other), "300,0,300,300");
  EXPECT_EQ(other.FileName(), "");
  EXPECT_EQ(other.BackColor(), kBlue);
  EXPECT_FALSE(other.GetEmpty());
}

TEST_F(PageBackgrounds, TheWholeSpreadTakesTheImageOnItsFirstBackground) {
  TDoublePage& spread = Spread(2);
  const std::string sea = Png("sea.png", kGreen).string();
  // Gives the second half an image of its own, so that there is something to reset when the whole
  // spread takes another.
  spread.SetBackgroundImage(1, Png("sun.png", kRed).string(), "", true, {8, 8}, false);
  // Zone 2 is not an index into the backgrounds: the image lands on background 0, the split is
  // turned off, and background 1 loses its file and goes back to the plain colour.
  TBackGround* result = spread.SetBackgroundImage(2, sea, "", true, {8, 8}, false);
  ASSERT_EQ(result, spread.GetBackground(0));
  EXPECT_FALSE(spread.SplitBackground());
  EXPECT_EQ(Bounds(*result), "0,0,600,300");
  EXPECT_EQ(spread.GetBackground(1)->FileName(), "") << "the hidden one is reset";
  EXPECT_EQ(spread.GetBackground(1)->BackColor(), TPage::kPlainBackColor);
}

// A single page knows zone 0 and a spread zones 0 to 2. For other numbers the setters return null
// rather than raise, and a refused call must not change the split flag either.
TEST_F(PageBackgrounds, ZonesAPageDoesNotHaveAreRefused) {
  const std::string sea = Png("sea.png", kGreen).string();
  for (int zone : {-1, 1, 2}) {
    EXPECT_EQ(Page(3).SetBackgroundImage(zone, sea, "", true, {8, 8}, false), nullptr) << zone;
    EXPECT_EQ(Page(3).SetBackgroundEffect(zone, kRed, nullptr), nullptr) << zone;
  }
  for (int zone : {-1, 3}) {
    EXPECT_EQ(Spread(2).SetBackgroundImage(zone, sea, "", true, {8, 8}, false), nullptr) << zone;
    EXPECT_EQ(Spread(2).SetBackgroundEffect(zone, kRed, nullptr), nullptr) << zone;
    EXPECT_TRUE(Spread(2).SplitBackground()) << zone;
  }
}

// Zone 0 is hidden on this spread, so the effect is moved to background 1, and the returned
// pointer tells the caller which background was really changed.
TEST_F(PageBackgrounds, AnEffectOnAHiddenHalfGoesToTheEditableOne) {
  TDoublePage& spread = Spread(1);
  TBackGround* result = spread.SetBackgroundEffect(0, kRed, std::make_unique<TGradientEffect>());
  ASSERT_EQ(result, spread.GetBackground(1));
  EXPECT_EQ(result->BackColor(), kRed);
  EXPECT_NE(TEffectsManager::FindEffect<TGradientEffect>(result), nullptr);
  EXPECT_EQ(spread.GetBackground(0)->BackColor(), 0u) << "the hidden half is left alone";
}

TEST_F(PageBackgrounds, TheBackgroundsEntryOfASinglePageReplaysOnlyItsBackground) {
  TPage& page = Page(3);
  page.SetBackgroundEffect(0, kRed, nullptr);
  // Undo commands are numbered from zero, so the count before the step is the index of the first
  // entry the step adds.
  const int before = Document().GetUndoCount();
  Step(page, [&] {
    page.SetBackgroundImage(0, Png("sea.png", kGreen).string(), "", false, {8, 8}, false);
  });
  const engine::TdtpCommand* entry = Document().GetUndoCommand(before);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->PropertyName, TPage::kBackgroundsKey);
  const std::string value = entry->Value;
  // Cuts the value at its second separator, leaving the first two fields: an empty file name and
  // the colour. 4294901760 is 0xFFFF0000 in decimal, the red set before the step.
  EXPECT_EQ(value.substr(0, value.find('@', value.find('@') + 1)), "@4294901760");
  // The end of the value is the part for the second background, which a single page does not have,
  // so its name is empty. The fields are written all the same, which keeps the layout of the entry
  // equal for both kinds of page.
  const std::string noSecond = "@@0@0@0@0@0@0@1";
  EXPECT_EQ(value.substr(value.size() - noSecond.size()), noSecond) << value;

  Document().Undo();
  TBackGround& background = *page.GetBackground(0);
  EXPECT_EQ(background.FileName(), "");
  EXPECT_EQ(background.BackColor(), kRed);
  EXPECT_EQ(Bounds(background), "0,0,600,300");
  // Redo works only if undoing wrote an entry of its own, so this checks the journal in the other
  // direction.
  Document().Redo();
  EXPECT_NE(background.FileName(), "") << "the replay journals for redo";
}

// An image over the whole spread, undone: each half gets its own background back where it was.
TEST_F(PageBackgrounds, UndoingAWholeSpreadImagePutsTheBackgroundsBackInTheirHalves) {
  TDoublePage& spread = Spread(2);
  spread.RelayoutBackgrounds();
  Step(spread, [&] {
    spread.SetBackgroundImage(2, Png("sea.png", kGreen).string(), "", true, {8, 8}, false);
  });
  ASSERT_EQ(Bounds(*spread.GetBackground(0)), "0,0,600,300");
  Document().Undo();
  EXPECT_EQ(Bounds(*spread.GetBackground(0)), "0,0,300,300");
  // The first 13 characters are exactly "300,0,300,300", so this compares position and size and
  // leaves the visibility suffix out.
  EXPECT_EQ(Bounds(*spread.GetBackground(1)).substr(0, 13), "300,0,300,300");
}

// The gradient is set outside the step, so one Undo takes back the image alone. The effect must
// come back with its colours and direction, not with default values.
TEST_F(PageBackgrounds, AGradientTakenAwayByAnImageComesBackWithUndo) {
  TPage& page = Page(3);
  auto gradient = std::make_unique<TGradientEffect>();
  gradient->Data().SetColor1(kRed);
  gradient->Data().SetColor2(kBlue);
  gradient->Data().SetDirection(2);
  // The background takes ownership of the gradient here, and the local pointer is empty
  // afterwards.
  page.SetBackgroundEffect(0, kWhite, std::move(gradient));
  TBackGround& background = *page.GetBackground(0);
  Step(page, [&] {
    page.SetBackgroundImage(0, Png("sea.png", kGreen).string(), "", false, {8, 8}, false);
  });
  EXPECT_EQ(TEffectsManager::FindEffect<TGradientEffect>(&background), nullptr);
  Document().Undo();
  // The effect has to be looked up again, because the image removed the earlier one. The cast is
  // needed to reach Data, since FindEffect returns a more general type.
  auto* restored =
      dynamic_cast<TGradientEffect*>(TEffectsManager::FindEffect<TGradientEffect>(&background));
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->Data().Color1(), kRed);
  EXPECT_EQ(restored->Data().Color2(), kBlue);
  EXPECT_EQ(restored->Data().Direction(), 2);
}

// The routine that asks the user is called only when both halves can be edited. The counter shows
// that a single page, a cover and a spread with one hidden half are decided without it.
TEST_F(PageBackgrounds, TheZoneOfADropDependsOnThePageKind) {
  int asked = 0;
  const TPage::TZoneRoutine routine = [&](TDocument*, const std::string&) {
    ++asked;
    return 1;
  };
  EXPECT_EQ(Page(3).DropBackgroundZone("sea.png", 10, 10, routine), 0) << "single page";
  EXPECT_EQ(Spread(0).DropBackgroundZone("sea.png", 10, 10, routine), 2) << "cover";
  EXPECT_EQ(asked, 0);
  // The drop point is given in client pixels, so a document point is converted first. At x = 450
  // it lies in the second half, which runs from 300 to 600.
  const platform::TFloatPoint inSecond = Document().DocToClient({450, 150});
  EXPECT_EQ(Spread(1).DropBackgroundZone("sea.png", static_cast<int>(inSecond.X),
                                         static_cast<int>(inSecond.Y), routine),
            1)
      << "the half under the point";
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(Spread(2).DropBackgroundZone("sea.png", 10, 10, routine), 1) << "the user's answer";
  EXPECT_EQ(asked, 1);
  // The exception is caught by hand because the message is checked too, and just a part of it is
  // compared.
  try {
    Spread(2).DropBackgroundZone("sea.png", 10, 10, nullptr);
    ADD_FAILURE() << "no zone routine";
  } catch (const EAlbumError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("Si la pàgina té diferents configacions de fondo, has de passar un mètode"),
              std::string::npos);
  }
}

// The swap exchanges the file names and makes sure that both frames carry the three frame effects,
// which the frames may not have had before.
TEST_F(PageBackgrounds, ASwapGivesBothFramesTheirFrameEffectsAndUndoRestoresBothPhotos) {
  TPage& page = Page(3);
  TBitmapShape& target = Frame(page, 10, Png("sea.png", kGreen));
  TBitmapShape& dragged = Frame(page, 100, Png("sun.png", kRed));
  // The names are copied now, because the swap changes what FileName returns and the files are
  // needed later for the removal.
  const std::string sea = target.FileName(), sun = dragged.FileName();
  page.SwapImages(target, dragged);
  EXPECT_EQ(target.FileName(), sun);
  EXPECT_EQ(dragged.FileName(), sea);
  for (TBitmapShape* frame : {&target, &dragged}) {
    EXPECT_NE(TEffectsManager::FindEffect<TMarc>(frame), nullptr);
    EXPECT_NE(TEffectsManager::FindEffect<TAlphaMask>(frame), nullptr);
    EXPECT_NE(TEffectsManager::FindEffect<TAlphaFrame>(frame), nullptr);
  }
  EXPECT_EQ(Document().GetUndoCaption(), TPage::kSwapCaption);
  // Both files are deleted so that Undo cannot simply load them again. The pixels it shows
  // afterwards must come from the copies kept for undo.
  std::filesystem::remove(sea);
  std::filesystem::remove(sun);
  Document().Undo();
  ASSERT_NE(target.FileName(), "");
  ASSERT_NE(dragged.FileName(), "");
  ASSERT_NE(target.Photo(), nullptr);
  ASSERT_NE(dragged.Photo(), nullptr);
  EXPECT_EQ(target.Photo()->Pixel(0, 0), kGreen) << "from the undo copy";
  EXPECT_EQ(dragged.Photo()->Pixel(0, 0), kRed);
  // The undo has to journal the swap in turn, and its images must be available as well, or Redo
  // would have no red and green photos to exchange again.
  Document().Redo();
  ASSERT_NE(target.Photo(), nullptr);
  ASSERT_NE(dragged.Photo(), nullptr);
  EXPECT_EQ(target.Photo()->Pixel(0, 0), kRed) << "the replay journals the swap for redo";
  EXPECT_EQ(dragged.Photo()->Pixel(0, 0), kGreen);
}

// The frames start out unequal: the target has a border with known values, the dragged one has no
// mask. Undo must remove what the swap added to the dragged frame and give the target back its
// values 1, 255 and 4.
TEST_F(PageBackgrounds, ASwapsFrameEffectsAreJournaledSoItsUndoTakesTheNewOnesAway) {
  TPage& page = Page(3);
  TBitmapShape& target = Frame(page, 10, Png("sea.png", kGreen));
  TBitmapShape& dragged = Frame(page, 100, Png("sun.png", kRed));
  target.SetMarc(1, 255, 4);
  ASSERT_EQ(TEffectsManager::FindEffect<TAlphaMask>(&dragged), nullptr);
  page.SwapImages(target, dragged);
  ASSERT_NE(TEffectsManager::FindEffect<TAlphaMask>(&dragged), nullptr);
  Document().Undo();
  EXPECT_EQ(TEffectsManager::FindEffect<TAlphaMask>(&dragged), nullptr);
  EXPECT_EQ(TEffectsManager::FindEffect<TAlphaFrame>(&dragged), nullptr);
  const auto* marc = dynamic_cast<TMarc*>(TEffectsManager::FindEffect<TMarc>(&target));
  ASSERT_NE(marc, nullptr);
  EXPECT_EQ(marc->GetActive(), 1);
  EXPECT_EQ(marc->GetColor(), 255u);
  EXPECT_EQ(marc->GetWidth(), 4);
}

// An id that matches no frame gives null, so callers have to test the result before using it.
TEST_F(PageBackgrounds, AFrameIsFoundByItsId) {
  TPage& page = Page(3);
  TBitmapShape& frame = Frame(page, 10, Png("sea.png", kGreen));
  EXPECT_EQ(page.FindPhotoFrameById(frame.Id()), &frame);
  EXPECT_EQ(page.FindPhotoFrameById("{none}"), nullptr);
}

// Two and three fields are too few for these entries. The replay must raise rather than fill the
// rest with empty values, which would otherwise be taken for real ones.
TEST_F(PageBackgrounds, AJournalValueWithTooFewFieldsIsRefused) {
  EXPECT_THROW(Page(3).SetPropertyByName(TPage::kBackgroundsKey, "a@b"), EAlbumError);
  EXPECT_THROW(Page(3).SetPropertyByName(TPage::kSwapKey, "a@b@c"), EAlbumError);
}

}  // namespace
}  // namespace album
