/*
 * Checks how TEffectsManager keeps the effect list of a shape: the sorting order, replacement,
 * search and removal by class, and the shortcuts for colour correction and red eye areas. The
 * order of the list is the main evidence, so most tests fill a bare frame and compare the class
 * names written out by Order. Append goes straight to the shape and leaves the list unsorted,
 * while adding through the manager sorts a frame. The manager works on a shape it is pointed at,
 * and its static functions take the shape as an argument. Text shapes and plain engine shapes
 * follow different rules from frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "album/album_init.h"
#include "album/document/album_error.h"
#include "album/effects/alert_effect.h"
#include "album/effects/blur.h"
#include "album/effects/effect_manager_exceptions.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/red_eye.h"
#include "album/effects/rgb.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/sepia.h"
#include "album/effects/shadow.h"
#include "album/effects/virtual_image.h"
#include "album/effects/void_ima.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/shapes/dtp_rectangle_shape.h"

namespace album {
namespace {

// A photo frame without the four effects every new frame gets, so that the order shows only
// what a test adds.
class TBareFrame : public TBitmapShape {
 public:
  // The base constructor has already run and added its effects by now, so clearing here leaves the
  // list empty. Indexes and counts in the tests below rely on that.
  TBareFrame() { ClearShapes(); }
};

// The shape's effects by class name, in list order.
std::string Order(const engine::TdtpEffectShape& shape) {
  std::string text;
  for (int i = 0; i < shape.GetEffectCount(); ++i)
    text += std::string(i ? "," : "") + shape.GetEffects(i)->ClassName();
  return text;
}

// Effects of the classes named, appended as they are, without sorting.
void Append(engine::TdtpEffectShape& shape, const std::vector<std::string>& names) {
  for (const std::string& name : names) shape.AddEffect(TEffect::ClassNameToClass(name).Create());
}

TEST(EffectsManager, SortingPutsTheRedEyeFirstAndTheOverlaysLast) {
  struct TCase {
    std::vector<std::string> Effects;
    const char* Sorted;
  };
  // The long row starts almost in reverse. TSepia and TAlphaDoubleMask have no fixed place, so
  // they keep their order and end up in front, while the classes from TMarc to TVirtualImage line
  // up behind them.
  const std::vector<TCase> cases = {
      {{"TSatBrillCont", "TShadow", "TRedEye", "TMarc"}, "TRedEye,TSatBrillCont,TMarc,TShadow"},
      {{"TShadow", "TRedEye", "TRGB"}, "TRedEye,TRGB,TShadow"},
      {{"TRedEye", "TSatBrillCont"}, "TRedEye,TSatBrillCont"},
      {{"TVirtualImage", "TAlertEffect", "TShadow", "TAlphaMask", "TMskMarc", "TMskForma",
        "TVoidIma", "TStateIcon", "TAlphaFrame", "TMarc", "TSepia", "TAlphaDoubleMask"},
       "TSepia,TAlphaDoubleMask,TMarc,TAlphaFrame,TStateIcon,TVoidIma,TMskForma,TMskMarc,"
       "TAlphaMask,TShadow,TAlertEffect,TVirtualImage"},
      // Only the red eye and the colour correction exchange places; the rest stays put.
      {{"TSatBrillCont", "TSepia", "TRGB", "TRedEye", "TBlur"},
       "TRedEye,TSepia,TRGB,TSatBrillCont,TBlur"},
  };
  for (const TCase& c : cases) {
    TBareFrame frame;
    Append(frame, c.Effects);
    TEffectsManager::SortEffects(frame);
    EXPECT_EQ(Order(frame), c.Sorted);
  }
}

TEST(EffectsManager, AddingSortsAndGivesTheIndex) {
  TBareFrame frame;
  Append(frame, {"TShadow", "TSepia"});
  // The index is the one after sorting: the red eye is appended at 2 and moves to 1 when the
  // shadow goes last. It does not pass the sepia, because it changes places just with a colour
  // correction.
  EXPECT_EQ(TEffectsManager::AddEffectToShape(frame, std::make_unique<TRedEye>()), 1);
  EXPECT_EQ(Order(frame), "TSepia,TRedEye,TShadow");
}

TEST(EffectsManager, AddEffectReplacesTheSameClassButAddEffectToShapeDoesNot) {
  TBareFrame frame;
  TEffectsManager manager(&frame);
  auto first = std::make_unique<TMarc>();
  first->Data().Setwidth(1);
  manager.AddEffect(std::move(first));
  manager.AddEffect(std::make_unique<TMarc>());
  EXPECT_EQ(Order(frame), "TMarc");
  // The default width proves that the new margin replaced the one with width 1, and not that the
  // second was dropped.
  EXPECT_EQ(static_cast<TMarc*>(frame.GetEffects(0))->Data().width(), TMarcData::kDefaultWidth);

  manager.AddEffectClass<TMarc>();
  EXPECT_EQ(Order(frame), "TMarc");
  // A descendant is another class.
  manager.AddEffectClass<TVoidIma>();
  manager.AddEffectClass<TMskMarc>();
  EXPECT_EQ(Order(frame), "TMarc,TVoidIma,TMskMarc");

  // The static function skips the replacement step, so a second margin joins the first. Callers
  // that want one effect per class must use the manager object.
  TEffectsManager::AddEffectToShape(frame, std::make_unique<TMarc>());
  EXPECT_EQ(Order(frame), "TMarc,TMarc,TVoidIma,TMskMarc");
}

TEST(EffectsManager, RemovingTakesOnlyTheExactClass) {
  TBareFrame frame;
  Append(frame, {"TVoidIma", "TSepia"});
  TEffectsManager manager(&frame);
  // Removing a class that the frame does not have is not an error and leaves the list as it was.
  manager.RemoveEffectClass<TMskMarc>();
  EXPECT_EQ(Order(frame), "TVoidIma,TSepia");
  manager.DeleteEffectClass<TVoidIma>();
  EXPECT_EQ(Order(frame), "TSepia");
  TEffectsManager::RemoveEffect<TRedEye>(&frame);
  EXPECT_EQ(Order(frame), "TSepia");
}

TEST(EffectsManager, TextShapesFindDescendantsButRemoveOnlyTheExactClass) {
  TTextShape text;
  Append(text, {"TAlertEffect", "TMskMarc"});
  // On a text the search also accepts a descendant, so it stops at the TAlertEffect in front. With
  // the same two effects on a frame it passes over that one and finds the exact class at index 1.
  EXPECT_EQ(TEffectsManager::FindEffect<TMskMarc>(&text), text.GetEffects(0));
  TEffectsManager::RemoveEffect<TMskMarc>(&text);
  EXPECT_EQ(Order(text), "TAlertEffect,TMskMarc");

  TBareFrame frame;
  Append(frame, {"TAlertEffect", "TMskMarc"});
  EXPECT_EQ(TEffectsManager::FindEffect<TMskMarc>(&frame), frame.GetEffects(1));
}

TEST(EffectsManager, OtherShapesAreNotSearchedButStillTakeEffects) {
  engine::TdtpRectangleShape rectangle;
  Append(rectangle, {"TSatBrillCont", "TRedEye"});
  // A rectangle does hold a red eye, but the manager answers null, removes nothing and does not
  // sort. Adding still works and appends a second red eye, since without a search there is nothing
  // to replace.
  EXPECT_EQ(TEffectsManager::FindEffect<TRedEye>(&rectangle), nullptr);
  TEffectsManager::RemoveEffect<TRedEye>(&rectangle);
  TEffectsManager::SortEffects(rectangle);
  EXPECT_EQ(Order(rectangle), "TSatBrillCont,TRedEye");
  TEffectsManager(&rectangle).AddEffect(std::make_unique<TRedEye>());
  EXPECT_EQ(Order(rectangle), "TSatBrillCont,TRedEye,TRedEye");
}

// A shape whose own add fails.
class TRefusingFrame : public TBareFrame {
 public:
  // The effect is owned by the parameter, so it is destroyed when the exception leaves this
  // function.
  int AddEffect(std::unique_ptr<engine::TdtpEffect> /*effect*/) override {
    throw std::runtime_error("no room");
  }
};

TEST(EffectsManager, AFailedAddIsReportedWithItsReason) {
  TRefusingFrame frame;
  try {
    TEffectsManager::AddEffectToShape(frame, std::make_unique<TSepia>());
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    // The original reason is kept behind a fixed prefix and the type becomes EAlbumError, so
    // callers can catch one type whatever the shape threw.
    EXPECT_STREQ(e.what(), "Shape.effectadd(fx):no room");
  }
  EXPECT_EQ(frame.GetEffectCount(), 0);
}

TEST(EffectsManager, ColourCorrectionIsAddedAfterTheRedEyeAndBeforeTheMasks) {
  TBareFrame frame;
  Append(frame, {"TMskForma", "TRedEye"});
  TEffectsManager::SortEffects(frame);
  TEffectsManager manager(&frame);
  int sat = 0, cont = 0, brill = 0;
  try {
    // Reading without a colour correction raises and leaves the output variables untouched, so a
    // caller must expect the exception instead of testing for zeros.
    manager.GetSatContBrill(sat, cont, brill);
    FAIL() << "no error";
  } catch (const TEffectManagerExceptions& e) {
    EXPECT_STREQ(e.what(), "La forma no tiene el efecto Saturación/Contraste/Brillo");
  }
  EXPECT_EQ(sat, 0);

  // The first call creates the effect and sorts it in between the other two. The second changes
  // the values without adding another. The arguments go saturation, contrast, brightness, and the
  // different values 1 and 2 would show a swap.
  manager.SetSatContBrill(300, 10, -20);
  EXPECT_EQ(Order(frame), "TRedEye,TSatBrillCont,TMskForma");
  manager.SetSatContBrill(200, 1, 2);
  EXPECT_EQ(Order(frame), "TRedEye,TSatBrillCont,TMskForma");
  manager.GetSatContBrill(sat, cont, brill);
  EXPECT_EQ(sat, 200);
  EXPECT_EQ(cont, 1);
  EXPECT_EQ(brill, 2);

  // Without a shape the setter does nothing and raises nothing.
  TEffectsManager(nullptr).SetSatContBrill(1, 1, 1);
}

TEST(EffectsManager, RedEyeAreasTravelAsCopies) {
  TBareFrame frame;
  TEffectsManager manager(&frame);
  TRedEyeList areas;
  try {
    manager.GetRedEyeAreas(areas);
    FAIL() << "no error";
  } catch (const TEffectManagerExceptions& e) {
    EXPECT_STREQ(e.what(), "La forma no tiene el efecto RedEyeRemoval");
  }

  TRedEyeList given = {{1, 2, 0.1f, 0.2f, 0.3f, 0.4f}};
  manager.SetRedEyeAreas({{9, 9, 0.9f, 0.9f, 0.1f, 0.1f}});
  // The second call replaces the area set before it. Clearing the given list afterwards must not
  // matter, because the effect keeps a copy.
  manager.SetRedEyeAreas(given);
  given.clear();
  EXPECT_EQ(Order(frame), "TRedEye");

  TRedEyeList read = {{5, 5, 0, 0, 0, 0}};
  // Reading appends to the caller's list and does not clear it, so the area already there stays in
  // front. Callers wanting just the effect's areas must pass an empty list.
  manager.GetRedEyeAreas(read);
  EXPECT_EQ(read, (TRedEyeList{{5, 5, 0, 0, 0, 0}, {1, 2, 0.1f, 0.2f, 0.3f, 0.4f}}));
}

TEST(EffectsManager, ResetTakesTheDefaultsOfClassesThatHaveThem) {
  TBareFrame frame;
  TEffectsManager manager(&frame);
  manager.SetSatContBrill(1, 2, 3);
  manager.SetRedEyeAreas({{1, 2, 0.1f, 0.2f, 0.3f, 0.4f}});
  auto rgb = std::make_unique<TRGB>();
  rgb->GetData()->SetProperty("r", "5");
  manager.AddEffect(std::move(rgb));

  TEffectsManager::ResetEffectData<TSatBrillCont>(frame);
  TEffectsManager::ResetEffectData<TRedEye>(frame);
  TEffectsManager::ResetEffectData<TRGB>(frame);
  // The bare frame holds just the three classes reset above, which all have defaults, so
  // dereferencing GetDefaultData is valid here.
  for (int i = 0; i < frame.GetEffectCount(); ++i) {
    auto& effect = dynamic_cast<TEffect&>(*frame.GetEffects(i));
    EXPECT_TRUE(effect.GetData()->Equals(*effect.GetDefaultData())) << effect.ClassName();
  }
}

TEST(EffectsManager, ResetOfAClassWithoutDefaultsChangesNothing) {
  TBareFrame frame;
  TEffectsManager manager(&frame);
  auto margin = std::make_unique<TMarc>();
  margin->Data().Setwidth(9);
  manager.AddEffect(std::move(margin));
  manager.AddEffectClass<TShadow>();
  // Three ways of having nothing to reset: the margin has no defaults, the shadow is not a
  // TEffect, and the blur is not on the frame. None raises, and the width set to 9 stays.
  TEffectsManager::ResetEffectData<TMarc>(frame);
  TEffectsManager::ResetEffectData<TShadow>(frame);
  TEffectsManager::ResetEffectData<TBlur>(frame);
  EXPECT_EQ(static_cast<TMarc*>(frame.GetEffects(0))->Data().width(), 9);
}

}  // namespace
}  // namespace album
