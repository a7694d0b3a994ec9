/*
 * Checks the parameter objects of the photo effects: how they turn into named texts for an album,
 * come back from them, and copy and compare. A table of classes drives the round trip, in which
 * the saved names and texts of one object are fed to a fresh one that must end up equal. Further
 * tests fix the text rules, the errors, and the class checks in Assign and Equals. The last ones
 * cover data objects that act as views of an effect: with an owner they read and write its values,
 * without one they hold their own.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "album/album_init.h"
#include "album/effects/alpha_double_mask_data.h"
#include "album/effects/alpha_frame_data.h"
#include "album/effects/alpha_mask_data.h"
#include "album/effects/fx_data_error.h"
#include "album/effects/gradient_data.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/integer.h"
#include "album/effects/marc_data.h"
#include "album/effects/mskforma_data.h"
#include "album/effects/red_eye_data.h"
#include "album/effects/rgb_data.h"
#include "album/effects/sat_brill_cont_data.h"
#include "album/effects/shadow.h"
#include "album/effects/shadow_data.h"
#include "album/effects/texture_data.h"
#include "album/effects/texture_effect.h"
#include "album/effects/virtual_image.h"
#include "album/effects/virtual_image_data.h"
#include "foundation/settings/app_folders.h"
#include "platform/number_text.h"
#include "support/temp_dir.h"

namespace album {
namespace {

using TValues = std::vector<std::pair<std::string, std::string>>;

// A parameter class, its saved names in order, and values (under the saved names) that differ
// from its defaults, as the class reads them back.
struct TDataCase {
  const char* Name;
  // A factory and not an object, because the round trip needs several fresh instances that still
  // have their defaults.
  std::function<std::unique_ptr<TFXData>()> Create;
  // Compared as a whole with Names(), so both the order and the spelling are fixed; note the
  // capitals in Blur and Intensity beside deltaX.
  std::vector<std::string> SavedNames;
  TValues Values;
};

// The lambda's unique_ptr to T converts to one of the base class, which lets a single table hold
// unrelated parameter classes.
template <class T>
std::function<std::unique_ptr<TFXData>()> Maker() {
  return [] { return std::make_unique<T>(); };
}

const std::vector<TDataCase>& DataCases() {
  // The texts are written in the exact form that GetProperty gives back, since they are compared
  // as strings. Colours appear as signed 32-bit decimals: -16711936 is 0xFF00FF00 and -16777201 is
  // 0xFF00000F. Booleans read True with a capital, and enumerations use the name of their value.
  static const std::vector<TDataCase> cases = {
      {"TInteger", Maker<TInteger>(), {"value"}, {{"value", "-7"}}},
      {"TRGBData", Maker<TRGBData>(), {"r", "g", "b"}, {{"r", "10"}, {"g", "20"}, {"b", "255"}}},
      {"TSatBrillContData",
       Maker<TSatBrillContData>(),
       {"sat", "brill", "cont"},
       {{"sat", "300"}, {"brill", "-50"}, {"cont", "12"}}},
      {"TMarcData",
       Maker<TMarcData>(),
       {"width", "color", "active"},
       {{"width", "8"}, {"color", "-16777201"}, {"active", "1"}}},
      {"TAlphaMaskData",
       Maker<TAlphaMaskData>(),
       {"mascara", "active"},
       {{"mascara", "Masks\\Heart.PNG"}, {"active", "1"}}},
      {"TAlphaDoubleMaskData",
       Maker<TAlphaDoubleMaskData>(),
       {"mascara", "active"},
       {{"mascara", "double.mng"}, {"active", "2"}}},
      {"TAlphaFrameData",
       Maker<TAlphaFrameData>(),
       {"double", "mascara", "active"},
       {{"double", "True"}, {"mascara", "frame.mng"}, {"active", "1"}}},
      {"TMskformaData", Maker<TMskformaData>(), {"noperm"}, {{"noperm", "True"}}},
      {"TVirtualImageData",
       Maker<TVirtualImageData>(),
       {"disabledprint", "disabledpreview"},
       {{"disabledprint", "True"}, {"disabledpreview", "True"}}},
      {"TShadowData",
       Maker<TShadowData>(),
       {"Blur", "Intensity", "deltaX", "deltaY", "color", "enabled"},
       {{"Blur", "2.5"},
        {"Intensity", "0.25"},
        {"deltaX", "-3"},
        {"deltaY", "4.5"},
        {"color", "255"},
        {"enabled", "True"}}},
      {"TRedEyeData",
       Maker<TRedEyeData>(),
       {"RedEyeStr"},
       {{"RedEyeStr", "0.120#0.340#0.050#0.040#12#7@0.500#0.250#0.125#0.100#-1#0@"}}},
      {"TTextureData", Maker<TTextureData>(), {"filename"}, {{"filename", "paper.jpg"}}},
      {"TGradientData",
       Maker<TGradientData>(),
       {"palettemethod", "color1", "color2", "preset", "direction", "fillmethod"},
       {{"palettemethod", "pmColorStops"},
        {"color1", "-16711936"},
        {"color2", "2147483647"},
        {"preset", "3"},
        {"direction", "5"},
        {"fillmethod", "2"}}},
  };
  return cases;
}

// What an album writer does: each saved name with its value.
TValues Saved(const TFXData& data) {
  TValues values;
  // Takes the names from the object and not from the table, so the stored form depends on the
  // class alone.
  for (const std::string& name : data.Names()) values.emplace_back(name, data.GetProperty(name));
  return values;
}

TEST(FXData, EveryClassRoundTripsThroughItsSavedNames) {
  for (const TDataCase& c : DataCases()) {
    SCOPED_TRACE(c.Name);
    std::unique_ptr<TFXData> data = c.Create();
    EXPECT_EQ(data->Names(), c.SavedNames);
    for (const auto& [name, value] : c.Values) data->SetProperty(name, value);
    const TValues saved = Saved(*data);
    for (const auto& [name, value] : c.Values) EXPECT_EQ(data->GetProperty(name), value) << name;

    // An album reader: a fresh object set by the stored names equals the original.
    std::unique_ptr<TFXData> read = c.Create();
    // The fresh object must differ first; otherwise the equality after the loop would hold even if
    // SetProperty stored nothing.
    EXPECT_FALSE(read->Equals(*data));
    for (const auto& [name, value] : saved) read->SetProperty(name, value);
    EXPECT_TRUE(read->Equals(*data));
    // Equals could overlook a member, so the texts are compared as well.
    EXPECT_EQ(Saved(*read), saved);

    // A copy through the virtual constructor and Assign.
    std::unique_ptr<TFXData> copy = data->Clone();
    EXPECT_TRUE(copy->Equals(*data));
  }
}

TEST(FXData, NamesMatchThePublishedPropertiesWithoutRegardToCase) {
  TSatBrillContData data;
  data.SetProperty("sat", "100");
  // The lookup ignores case both for setting and for getting, so a name stored with other capitals
  // still finds its property.
  data.SetProperty("BRILL", "5");
  data.SetProperty("Cont", "-5");
  EXPECT_EQ(data.Sat(), 100);
  EXPECT_EQ(data.Brill(), 5);
  EXPECT_EQ(data.Cont(), -5);
  EXPECT_EQ(data.GetProperty("SAT"), "100");
}

TEST(FXData, ValueTextsFollowTheTypeRules) {
  TMskformaData mask;
  EXPECT_EQ(mask.GetProperty("noperm"), "False");
  // Any letter case is accepted on input, but the text given back is normalised to True or False.
  // Numbers count too: 0 is false and a non-zero value such as -1 is true.
  mask.SetProperty("noperm", "true");
  EXPECT_EQ(mask.GetProperty("noperm"), "True");
  mask.SetProperty("noperm", "0");
  EXPECT_FALSE(mask.NoPerm());
  mask.SetProperty("noperm", "-1");
  EXPECT_TRUE(mask.NoPerm());

  TGradientData gradient;
  EXPECT_EQ(gradient.GetProperty("palettemethod"), "pmTwoColors");
  // 12632256 is 0x00C0C0C0, a light grey.
  EXPECT_EQ(gradient.GetProperty("color1"), "12632256");
  gradient.SetColor2(0xFF000000);
  // With the top byte set the colour passes the signed range, so 0xFF000000 is written as
  // -16777216.
  EXPECT_EQ(gradient.GetProperty("color2"), "-16777216");
  gradient.SetProperty("palettemethod", "PMPRESET");
  EXPECT_EQ(gradient.paletteMethod(), engine::pmPreset);

  TShadowData shadow;
  // A comma works as the decimal separator as well as the point that the table uses.
  shadow.SetProperty("Blur", "1,5");
  EXPECT_FLOAT_EQ(shadow.Blur(), 1.5f);
}

TEST(FXData, BadNamesAndValuesRaiseAndChangeNothing) {
  TMarcData data;
  try {
    // The two failures have different types: an unknown name raises EFXDataError with that name in
    // its text, while a known name with an unreadable value raises EConvertError.
    data.SetProperty("colour", "1");
    FAIL() << "no error";
  } catch (const EFXDataError& e) {
    EXPECT_STREQ(e.what(), "Property colour does not exist");
  }
  EXPECT_THROW(data.GetProperty("nothing"), EFXDataError);
  EXPECT_THROW(data.SetProperty("width", "wide"), platform::EConvertError);
  TMskformaData mask;
  EXPECT_THROW(mask.SetProperty("noperm", "Maybe"), platform::EConvertError);
  TGradientData gradient;
  EXPECT_THROW(gradient.SetProperty("palettemethod", "pmNone"), platform::EConvertError);
  // Equality with a new object after the failed calls shows that the conversion fails before
  // anything is stored.
  EXPECT_TRUE(data.Equals(TMarcData()));
  EXPECT_EQ(gradient.paletteMethod(), engine::pmTwoColors);
}

TEST(FXData, AssignTakesOnlyItsOwnClassAndDescendants) {
  TAlphaMaskData mask("a.png", 1);
  TAlphaDoubleMaskData doubleMask("b.mng", 2);
  TRGBData rgb(1, 2, 3);

  // A source of a foreign class is ignored silently: no exception, and the old values stay.
  mask.Assign(rgb);
  EXPECT_EQ(mask.mascara(), "a.png");
  // The base class is not enough for a descendant, so this assignment is ignored too; the opposite
  // direction below copies both the name and the active value.
  doubleMask.Assign(mask);
  EXPECT_EQ(doubleMask.mascara(), "b.mng");
  mask.Assign(doubleMask);
  EXPECT_EQ(mask.mascara(), "b.mng");
  EXPECT_EQ(mask.active(), 2);
  // Same values, another class.
  EXPECT_FALSE(mask.Equals(doubleMask));
  // Asked from both sides, because a check that merely accepted descendants would answer true in
  // one direction.
  EXPECT_FALSE(doubleMask.Equals(mask));
}

TEST(FXData, MaskNamesCompareWithLetterCase) {
  // Property names ignore case, but this value does not: two names differing in one capital count
  // as different masks.
  EXPECT_FALSE(TAlphaMaskData("a.png", 1).Equals(TAlphaMaskData("A.png", 1)));
  EXPECT_TRUE(TAlphaMaskData("a.png", 1).Equals(TAlphaMaskData("a.png", 1)));
}

TEST(FXData, GradientsDifferingInOneValueAreNotEqual) {
  // Each entry moves one member away from its default, so a member left out of Equals shows up
  // under its own name.
  const std::vector<std::pair<const char*, std::function<void(TGradientData&)>>> changes = {
      {"Direction", [](TGradientData& d) { d.SetDirection(1); }},
      {"FillMethod", [](TGradientData& d) { d.SetFillMethod(1); }},
      {"Preset", [](TGradientData& d) { d.SetPreset(1); }},
      {"Color1", [](TGradientData& d) { d.SetColor1(1); }},
      {"Color2", [](TGradientData& d) { d.SetColor2(1); }},
      {"paletteMethod", [](TGradientData& d) { d.SetpaletteMethod(engine::pmCustom); }}};
  for (const auto& [name, change] : changes) {
    TGradientData changed;
    change(changed);
    EXPECT_FALSE(changed.Equals(TGradientData())) << name;
  }
}

TEST(FXData, AlphaFrameNameTellsItsHandlerBeforeItIsStored) {
  TAlphaFrameData data("old.mng", 1);
  std::vector<std::string> seen;
  data.OnChange = [&](TAlphaFrameData& changed, const std::string& name) {
    // Reads the object's current name next to the announced one, which reveals whether the handler
    // runs before or after the store.
    seen.push_back(changed.mascara() + ">" + name);
  };
  data.SetProperty("mascara", "new.mng");
  // Setting the same name again still calls the handler; there is no check for an unchanged value.
  data.SetProperty("mascara", "new.mng");
  TAlphaFrameData source("other.mng", 0, true);
  data.Assign(source);
  // Each entry starts with the name that was still stored at the time of the call. The third one
  // comes from Assign, which therefore announces the name just as SetProperty does.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"old.mng>new.mng", "new.mng>new.mng", "new.mng>other.mng"}));
  EXPECT_TRUE(data.isDouble());
  EXPECT_EQ(data.active(), 0);
}

// Undo states copy view parameters without an owner: the copies keep the values themselves.
TEST(FXData, ViewsWithoutAnOwnerKeepTheirValues) {
  TVirtualImageData image;
  image.SetDisabledPreview(true);
  EXPECT_TRUE(image.DisabledPreview());
  EXPECT_FALSE(image.DisabledPrint());

  TShadowData shadow;
  EXPECT_EQ(shadow.GetProperty("deltaX"), "2");
  shadow.SetDeltaX(7);
  shadow.SetEnabled(false);
  EXPECT_FLOAT_EQ(shadow.DeltaX(), 7);
  EXPECT_FALSE(shadow.Enabled());

  TGradientData gradient;
  gradient.SetPreset(4);
  EXPECT_EQ(gradient.Preset(), 4);
}

TEST(FXData, ViewsReadAndWriteTheirOwner) {
  TVirtualImage image;
  // Both directions are tried: a write through the data object shows in the effect, and a write to
  // the effect shows in the data object.
  image.GetData()->SetProperty("disabledprint", "True");
  EXPECT_TRUE(image.DisabledPrint());
  image.SetDisabledPreview(true);
  EXPECT_EQ(image.GetData()->GetProperty("disabledpreview"), "True");

  TGradientEffect gradient;
  EXPECT_EQ(gradient.Gradient().Color1(), TGradientData::kDefaultColor1);
  EXPECT_EQ(gradient.Gradient().Color2(), 0u);
  gradient.GetData()->SetProperty("fillmethod", "2");
  EXPECT_EQ(gradient.Gradient().FillMethod(), 2);
  gradient.Gradient().SetDirection(3);
  EXPECT_EQ(gradient.GetData()->GetProperty("direction"), "3");
}

TEST(FXData, ShadowCopiesRestoreTheShadowButNotItsSwitch) {
  TShadow shadow;
  TShadowData& data = *shadow.GetData();
  // The clone is detached from the shadow, so the changes made below through the view do not reach
  // it.
  std::unique_ptr<TFXData> state = data.Clone();
  EXPECT_TRUE(state->Equals(data));

  data.SetProperty("deltaY", "9");
  data.SetProperty("color", "255");
  shadow.SetEnabled(false);
  EXPECT_FLOAT_EQ(shadow.DeltaY(), 9);
  EXPECT_EQ(shadow.Color(), 255u);

  shadow.SetData(*state);
  EXPECT_FLOAT_EQ(shadow.DeltaY(), 1);
  EXPECT_EQ(shadow.Color(), 0u);
  // SetData brings back deltaY 1 and colour 0 from the clone, yet the shadow stays switched off as
  // it was set just before.
  EXPECT_FALSE(shadow.Enabled());
}

TEST(FXData, TextureKeepsTheNamePartAndReadsTheTexturesFolder) {
  InitAlbum();
  testsupport::TempDir dir;
  // The executable folder is a process-wide setting, so the old value is kept and put back at the
  // end for the tests that follow.
  const std::filesystem::path previous = foundation::TAppFolders::ExecutableDir();
  foundation::TAppFolders::SetExecutableDir(dir / "bin");
  // The textures lie beside the executable's folder and not inside it: bin and recursos share the
  // same parent.
  std::filesystem::create_directories(dir / "recursos" / "textures");
  { std::ofstream(dir / "recursos" / "textures" / "Paper.png") << "picture bytes"; }

  TTextureEffect texture;
  // The folder part is dropped and the rest is looked up without regard to case. The data keeps
  // paper.png as it was given, while the texture carries the name found on disk, Paper.png.
  texture.GetData()->SetProperty("filename", "C:\\somewhere\\paper.png");
  EXPECT_EQ(texture.Data().filename(), "paper.png");
  EXPECT_EQ(std::filesystem::path(texture.Texture().Texture().FileName()).filename(), "Paper.png");

  TTextureEffect missing;
  // Forward slashes are cut as well. A texture that cannot be found is no error: the name stays in
  // the data, and the texture has no file and does not tile.
  missing.GetData()->SetProperty("filename", "other/none.png");
  EXPECT_EQ(missing.Data().filename(), "none.png");
  EXPECT_EQ(missing.Texture().Texture().FileName(), "");
  EXPECT_FALSE(missing.Texture().Tiled());
  foundation::TAppFolders::SetExecutableDir(previous);
}

}  // namespace
}  // namespace album
