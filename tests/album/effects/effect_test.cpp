/*
 * Checks the album's effect classes from creation by name to storage in XML. A name goes through
 * TEffect::ClassNameToClass to a class record whose Create makes the object, and getIeffectsData
 * then gives a common view of its parameters and mask flag, even for the shadow, which does not
 * derive from TEffect. Other tests change parameters and ask MustOperate whether a rendering needs
 * the effect, with or without a shape around it. The engine keeps a separate registry, filled by
 * InitAlbum, so tests that look there call it first. The last tests save effects to XML and read
 * them back into fresh objects.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/album_init.h"
#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/effects/alert_effect.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/auto_contrast.h"
#include "album/effects/black_white.h"
#include "album/effects/blur.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/red_eye.h"
#include "album/effects/rgb.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/sepia.h"
#include "album/effects/shadow.h"
#include "album/effects/state_icon.h"
#include "album/effects/texture_effect.h"
#include "album/effects/virtual_image.h"
#include "album/effects/void_ima.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/clipart_shape.h"
#include "engine/effects/effect_class_registry.h"

namespace album {
namespace {

// The default paint info stands for an ordinary rendering; the tests that need the transparent
// mode take Transparent() instead.
const engine::TdtpPaintInfo kScreen{};

engine::TdtpPaintInfo Transparent() {
  engine::TdtpPaintInfo info;
  info.Mode = engine::dtTransparent;
  return info;
}

// Turns an exception into its message so that a test can compare the exact text. If nothing is
// thrown, the fixed text returned at the end fails that comparison and shows up in the report.
// Exceptions not derived from std::exception pass through.
std::string Raised(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(EffectClasses, EveryListedNameGivesItsClass) {
  const std::vector<std::string> names = {
      "TMskForma",     "TMskMarc",     "TStateIcon",       "TVoidIma",      "TVirtualImage",
      "TEffect",       "TRGB",         "TAutoContrast",    "TSatBrillCont", "TRedEye",
      "TMarc",         "TAlphaMask",   "TAlphaDoubleMask", "TAlphaFrame",   "TBlur",
      "TShadow",       "TAlertEffect", "TSepia",           "TBlackWhite",   "TGradientEffect",
      "TTextureEffect"};
  for (const std::string& name : names) {
    // The lookup gives a class record and creates nothing yet; Create makes the object, and the
    // unique_ptr owns it.
    const std::unique_ptr<engine::TdtpEffect> effect = TEffect::ClassNameToClass(name).Create();
    EXPECT_EQ(effect->ClassName(), name);
  }
  // The drop shadow is not an album effect, yet answers the effects interface.
  const auto shadow = TEffect::ClassNameToClass("TShadow").Create();
  // The null cast shows that code walking over effects cannot assume a TEffect, and has to go
  // through the interface to reach a shadow.
  EXPECT_EQ(dynamic_cast<TEffect*>(shadow.get()), nullptr);
  EXPECT_NO_THROW(getIeffectsData(shadow.get()));
}

TEST(EffectClasses, TheClassesADocumentAcceptsAreAlbumClasses) {
  const TDocument document;
  // An empty list would let the loop below pass without checking anything, so the test stops here
  // in that case.
  ASSERT_FALSE(document.EffectClasses().empty());
  for (const std::string& name : document.EffectClasses())
    EXPECT_EQ(TEffect::ClassNameToClass(name).ClassName, name);
}

TEST(EffectClasses, AnyOtherNameRaisesAndCreatesNothing) {
  // The lookup is case sensitive: TRgb is refused although TRGB is known. TEffectFastDib and
  // Tmascara are real classes, yet this lookup refuses them too. The message quotes the name as
  // given, even an empty one.
  for (const std::string name : {"TRgb", "tshadow", "TEffectFastDib", "Tmascara", ""})
    EXPECT_EQ(Raised([&] { TEffect::ClassNameToClass(name); }),
              "EXCEPCIÓ a \"TEffect.ClassNameToClass\" la classe '" + name +
                  "' no és un derivat de TdtpEffect, o falta completar el mètode");
}

TEST(EffectClasses, TheEngineRecreatesTheRegisteredClassesOnly) {
  // The engine's lookup depends on this registration, unlike ClassNameToClass, which the tests
  // above use without it.
  InitAlbum();
  for (const std::string name :
       {"TGradientEffect", "TTextureEffect", "TBlur", "TAlertEffect", "TEffect", "TEffectFastDib",
        "Tmascara", "TMskForma", "TMskMarc", "TRGB", "TSatBrillCont", "TShadow", "TStateIcon",
        "TVoidIma", "TRedEye", "TMarc", "TVirtualImage"}) {
    const engine::TEffectClassHolder& holder = engine::FindEffectClass(name);
    EXPECT_EQ(holder.ClassName, name);
    EXPECT_EQ(holder.Flag, 1);
    EXPECT_EQ(holder.Create()->ClassName(), name);
  }
  // These six can be created through ClassNameToClass, but the engine does not know them. Its
  // lookup does not raise for them and answers with the base class TdtpEffect, so a caller that
  // needs the exact class must compare the returned ClassName.
  for (const std::string name :
       {"TAutoContrast", "TBlackWhite", "TSepia", "TAlphaMask", "TAlphaDoubleMask", "TAlphaFrame"})
    EXPECT_EQ(engine::FindEffectClass(name).ClassName, engine::TdtpEffect::kClassName) << name;
}

struct TCatalogueCase {
  const char* ClassName;
  const char* EffectName;
  bool IsMask;
};

// The mask flag is read through getIeffectsData because TShadow has no TEffect part to ask.
// EffectName is a display name and can differ from the class name, or be empty as for TEffect.
TEST(EffectClasses, CatalogueNamesAndMasks) {
  const std::vector<TCatalogueCase> cases = {
      {"TRGB", "RGB", false},
      {"TSatBrillCont", "Saturacion/Brillo/Contraste", false},
      {"TBlackWhite", "Blanco y negro", false},
      {"TSepia", "Sepia", false},
      {"TBlur", "Blur", false},
      {"TAutoContrast", "Auto contraste", false},
      {"TMskForma", "Borde", true},
      {"TMskMarc", "Marco", true},
      {"TVoidIma", "Void", true},
      {"TAlphaMask", "alphamask", false},
      {"TAlphaDoubleMask", "alphamask2", false},
      {"TAlphaFrame", "alphaframe", false},
      {"TMarc", "margin", false},
      {"TAlertEffect", "Alerta", true},
      {"TStateIcon", "TStateIcon", true},
      {"TVirtualImage", "virtual image", false},
      {"TShadow", "Shadow", false},
      {"TGradientEffect", "Degradado", false},
      {"TTextureEffect", "Textura", false},
      {"TRedEye", "redeye", false},
      {"TEffect", "", false}};
  for (const TCatalogueCase& c : cases) {
    SCOPED_TRACE(c.ClassName);
    const auto effect = TEffect::ClassNameToClass(c.ClassName).Create();
    EXPECT_EQ(effect->EffectName(), c.EffectName);
    EXPECT_EQ(getIeffectsData(effect.get()).IsMask(), c.IsMask);
  }
  // ClassNameToClass refuses these two names, so they are constructed directly.
  EXPECT_TRUE(Tmascara().IsMask());
  EXPECT_FALSE(TEffectFastDib().IsMask());
}

TEST(EffectClasses, LimitsAndDefaults) {
  // Limits come back as data objects and are compared by value with Equals. Saturation is neutral
  // at 255, the middle of 0 to 510, while brightness and contrast are neutral at 0.
  TSatBrillCont sbc;
  EXPECT_TRUE(sbc.GetMaxData()->Equals(TSatBrillContData(510, 50, 50)));
  EXPECT_TRUE(sbc.GetMinData()->Equals(TSatBrillContData(0, -50, -50)));
  EXPECT_TRUE(sbc.GetDefaultData()->Equals(TSatBrillContData(255, 0, 0)));
  EXPECT_TRUE(sbc.GetData()->Equals(*sbc.GetDefaultData()));

  TRGB rgb;
  EXPECT_TRUE(rgb.GetMaxData()->Equals(TRGBData(255, 255, 255)));
  EXPECT_TRUE(rgb.GetMinData()->Equals(TRGBData(0, 0, 0)));
  EXPECT_TRUE(rgb.GetDefaultData()->Equals(TRGBData(0, 0, 0)));

  TBlur blur;
  EXPECT_TRUE(blur.GetMaxData()->Equals(TInteger(100)));
  EXPECT_TRUE(blur.GetMinData()->Equals(TInteger(1)));
  // A class can have limits but no default. The blur still starts at 1, its minimum, so callers
  // must test the default for null before using it.
  EXPECT_EQ(blur.GetDefaultData(), nullptr);
  EXPECT_TRUE(blur.GetData()->Equals(TInteger(1)));

  TRedEye redEye;
  EXPECT_EQ(redEye.GetMaxData(), nullptr);
  EXPECT_TRUE(redEye.GetDefaultData()->Equals(TRedEyeData()));

  // These classes have neither limits nor defaults, and each getter answers null rather than an
  // empty data object.
  for (const std::string name : {"TMarc", "TMskForma", "TEffect", "TGradientEffect"}) {
    const auto effect = TEffect::ClassNameToClass(name).Create();
    const auto& album = dynamic_cast<const TEffect&>(*effect);
    EXPECT_EQ(album.GetMaxData(), nullptr) << name;
    EXPECT_EQ(album.GetMinData(), nullptr) << name;
    EXPECT_EQ(album.GetDefaultData(), nullptr) << name;
  }
}

TEST(EffectClasses, TheBaseRaisesForMustOperate) {
  // TEffect can be created by name but has no answer of its own here, so a derived class that gets
  // asked must override MustOperate. The message ends with the class name.
  EXPECT_EQ(Raised([] { TEffect().MustOperate(kScreen); }),
            "TEffect.MustOperate():not implemented!/TEffect");
}

// The photo frame asks every effect on it; an auto contrast must not stop its rendering.
TEST(EffectClasses, AutoContrastNeedsNoEffectPass) {
  EXPECT_FALSE(TAutoContrast().MustOperate(kScreen));
}

TEST(EffectClasses, MustOperateFollowsTheParametersAndSwitches) {
  TRGB rgb;
  EXPECT_FALSE(rgb.MustOperate(kScreen));
  rgb.GetData()->SetProperty("b", "1");
  EXPECT_TRUE(rgb.MustOperate(kScreen));

  TSatBrillCont sbc;
  EXPECT_FALSE(sbc.MustOperate(kScreen));
  // The value 254 is off neutral for each of the three: one below 255 for sat, and away from 0 for
  // brill and cont. A fresh effect per name keeps one change from hiding another.
  for (const char* name : {"sat", "brill", "cont"}) {
    TSatBrillCont changed;
    changed.GetData()->SetProperty(name, "254");
    EXPECT_TRUE(changed.MustOperate(kScreen)) << name;
  }

  TRedEye redEye;
  EXPECT_FALSE(redEye.MustOperate(kScreen));
  // Regions() gives access to the effect's own list, so an area added here counts at once. One
  // area is enough to make the effect operate.
  redEye.Data().Regions().emplace_back(0, 0, 0.1f, 0.1f, 0.1f, 0.1f);
  EXPECT_TRUE(redEye.MustOperate(kScreen));

  // The blur's starting value of 1 means no work.
  EXPECT_FALSE(TBlur().MustOperate(kScreen));
  TSepia sepia;
  EXPECT_TRUE(sepia.MustOperate(kScreen));
  sepia.SetActive(false);
  EXPECT_FALSE(sepia.MustOperate(kScreen));
  EXPECT_TRUE(TBlackWhite().MustOperate(kScreen));
  EXPECT_TRUE(TMskForma().MustOperate(kScreen));
  EXPECT_TRUE(TGradientEffect().MustOperate(kScreen));
  EXPECT_TRUE(TTextureEffect().MustOperate(kScreen));

  TAlertEffect alert;
  EXPECT_FALSE(alert.MustOperate(kScreen));
  alert.SetRed(true);
  EXPECT_TRUE(alert.MustOperate(kScreen));
  // Red and amber exclude each other: switching amber on clears red. Switching amber off does not
  // bring red back, so the effect ends with nothing to show.
  alert.SetAmber(true);
  EXPECT_FALSE(alert.Red());
  alert.SetAmber(false);
  EXPECT_FALSE(alert.MustOperate(kScreen));

  TShadow shadow;
  EXPECT_TRUE(shadow.MustOperate(kScreen));
  shadow.SetEnabled(false);
  EXPECT_FALSE(shadow.MustOperate(kScreen));
}

TEST(EffectClasses, VirtualImageErasesOnlyTransparentRenderings) {
  TVirtualImage image;
  image.SetDisabledPrint(true);
  EXPECT_TRUE(image.MustOperate(Transparent()));
  // The flags build up on one object, so both expectations that follow hold for DisabledPrint and
  // DisabledPreview together: no work for the transparent mode, work for the screen.
  image.SetDisabledPreview(true);
  EXPECT_FALSE(image.MustOperate(Transparent()));
  EXPECT_TRUE(image.MustOperate(kScreen));
}

TEST(EffectClasses, StateMarkersNeverOnCliparts) {
  // The same effect class gives different answers on the two shapes, so the marker's decision
  // depends on the shape it was added to and not just on its own data.
  TClipartShape clipart;
  auto* onClipart = static_cast<TStateIcon*>(
      clipart.AddNewEffect(&TEffect::ClassNameToClass("TStateIcon"), true));
  EXPECT_FALSE(onClipart->MustOperate(kScreen));

  TBitmapShape frame;
  auto* onFrame =
      static_cast<TStateIcon*>(frame.AddNewEffect(&TEffect::ClassNameToClass("TStateIcon"), true));
  EXPECT_TRUE(onFrame->MustOperate(kScreen));
}

// A photo frame as the framed effects see it: a picture or none, the photo or the placeholder.
struct TFrameCase {
  const char* Name;
  bool Picture;
  bool Photo;
  // Whether the margin and the alpha frame (need the photo) and the two alpha masks (need a
  // picture) operate with their active parameter on.
  bool FrameEffects;
  bool MaskEffects;
};

TEST(EffectClasses, FramedEffectsNeedAPictureAndTheirActiveParameter) {
  InitAlbum();
  // The rows cover the four combinations of picture and photo. A photo name without a picture
  // switches everything off, so the margin and the alpha frame need both, whereas the two alpha
  // masks also work on a placeholder's picture.
  const std::vector<TFrameCase> cases = {{"photo", true, true, true, true},
                                         {"placeholder", true, false, false, true},
                                         {"no picture", false, true, false, false},
                                         {"nothing", false, false, false, false}};
  const std::vector<std::string> frameEffects = {"TMarc", "TAlphaFrame"};
  const std::vector<std::string> maskEffects = {"TAlphaMask", "TAlphaDoubleMask"};
  for (const TFrameCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmapShape frame;
    platform::TBitmap32 picture;
    picture.SetSize(2, 2);
    if (c.Picture) frame.Picture().SetBitmap(&picture);
    if (c.Photo) albumtest::PointAt(frame, "photo.jpg");
    // The effect is asked before and after activation. The first answer must be false in each row,
    // so a true afterwards comes from the parameter, and a false afterwards comes from the state
    // of the frame.
    const auto check = [&](const std::string& name, bool expected) {
      auto* effect =
          dynamic_cast<TEffect*>(frame.AddNewEffect(&TEffect::ClassNameToClass(name), true));
      EXPECT_FALSE(effect->MustOperate(kScreen)) << name << " inactive";
      effect->GetData()->SetProperty("active", "1");
      EXPECT_EQ(effect->MustOperate(kScreen), expected) << name;
    };
    for (const std::string& name : frameEffects) check(name, c.FrameEffects);
    for (const std::string& name : maskEffects) check(name, c.MaskEffects);
  }
  // Without a shape there is no picture to work on, and the active parameter alone must not make
  // the margin operate or fail.
  TMarc detached;
  detached.Data().Setactive(1);
  EXPECT_FALSE(detached.MustOperate(kScreen));
}

TEST(EffectClasses, AssignDataCopiesParametersFromAlbumEffectsOnly) {
  TSatBrillCont source;
  source.Data().SetSat(100);
  TSatBrillCont target;
  target.AssignData(source);
  EXPECT_EQ(target.Data().Sat(), 100);

  TMarc margin;
  // Both are album effects but their parameter types differ, so the call passes without an error
  // and the margin keeps its defaults.
  margin.AssignData(source);
  EXPECT_TRUE(margin.Data().Equals(TMarcData()));

  TShadow shadow;
  // Mixing a shadow with an album effect raises in either direction, and the refused call leaves
  // the target's saturation at 100. Between two shadows the values are copied.
  EXPECT_EQ(Raised([&] { target.AssignData(shadow); }), "Assertion failure");
  EXPECT_EQ(Raised([&] { shadow.AssignData(target); }), "Assertion failure");
  EXPECT_EQ(target.Data().Sat(), 100);

  TShadow other;
  other.SetDeltaX(6);
  shadow.AssignData(other);
  EXPECT_FLOAT_EQ(shadow.DeltaX(), 6);
}

TEST(EffectClasses, ObjectsWithoutTheInterfaceAreRefused) {
  engine::TdtpEffect plain;
  EXPECT_EQ(Raised([&] { getIeffectsData(&plain); }),
            "Error en 'UIParamsFX.getIeffectsData':Esto puede pasar si el objeto pasado no "
            "implementa la interficie IEffectsData");
  // A null pointer raises the album's error as well, so callers need no null test before asking
  // for the interface.
  EXPECT_THROW(getIeffectsData(nullptr), EAlbumError);
  TRedEye redEye;
  // The interface hands out the effect's own data object, not a copy, so a change made through it
  // reaches the effect. For an effect without parameters, such as the sepia, the pointer is null.
  EXPECT_EQ(getIeffectsData(&redEye).GetData(), redEye.GetData());
  TSepia sepia;
  EXPECT_EQ(getIeffectsData(&sepia).GetData(), nullptr);
}

// The engine's effect XML, as its archive, copy and paste and undo keep it.
std::string SavedXml(engine::TdtpEffect& effect) {
  pugi::xml_document document;
  // The effect writes its values as children of the node it is given. They are joined as
  // name=value pairs in document order, so a test on this text also fixes the order of the
  // elements.
  effect.SaveToXml(document.append_child("effect"));
  std::string text;
  for (pugi::xml_node child : document.child("effect").children())
    text += std::string(child.name()) + "=" + child.text().get() + ";";
  return text;
}

TEST(EffectClasses, GradientsKeepTheirValuesInTheEngineXml) {
  TGradientEffect fresh;
  // A fresh gradient writes a single colour, 12632256 or 0xC0C0C0. The other gradient values are
  // absent from the XML while they have their defaults.
  EXPECT_EQ(SavedXml(fresh), "ClassName=TGradientEffect;Enabled=True;Color1=12632256;");

  TGradientEffect saved;
  saved.Data().SetPreset(3);
  saved.Data().SetFillMethod(2);
  saved.Data().SetDirection(4);
  // The top byte 0x80 makes the colour half transparent, so the round trip also has to carry alpha
  // and not just the three colour bytes.
  saved.Data().SetColor2(0x80102030);
  saved.Data().SetpaletteMethod(engine::pmPreset);
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("effect");
  saved.SaveToXml(node);
  TGradientEffect read;
  read.LoadFromXml(node);
  EXPECT_TRUE(read.GetData()->Equals(*saved.GetData()));
  // The values must arrive in the gradient object too, not just in the effect's parameter data
  // compared above.
  EXPECT_EQ(read.Gradient().Preset(), 3);
  EXPECT_EQ(read.Gradient().Color2(), 0x80102030u);
}

TEST(EffectClasses, GradientAlphaIsClampedWhenRead) {
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("effect");
  node.append_child("Color1").text().set("-1");
  // Alpha 999 is held at 255. Cutting it to a byte would give 0xE7 and the colour 0xE7FFFFFF
  // instead. The palette method 9 is read as pmTwoColors, and elements missing from the node cause
  // no error.
  node.append_child("Alpha1").text().set("999");
  node.append_child("PaletteMethod").text().set("9");
  TGradientEffect read;
  read.LoadFromXml(node);
  EXPECT_EQ(read.Data().Color1(), 0xFFFFFFFFu);
  EXPECT_EQ(read.Data().paletteMethod(), engine::pmTwoColors);
}

TEST(EffectClasses, TexturesKeepTheirFileNameInTheEngineXml) {
  TTextureEffect saved;
  saved.Data().Setfilename("textures\\linen.jpg");
  pugi::xml_document document;
  pugi::xml_node node = document.append_child("effect");
  saved.SaveToXml(node);
  TTextureEffect read;
  read.LoadFromXml(node);
  // The folder is gone after the round trip: textures\linen.jpg comes back as linen.jpg, so code
  // that loads the texture cannot expect a path here.
  EXPECT_EQ(read.Data().filename(), "linen.jpg");
}

}  // namespace
}  // namespace album
