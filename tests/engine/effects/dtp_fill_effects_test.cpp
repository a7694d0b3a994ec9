/*
 * Paints gradient, texture and alpha-to-colour effects onto small bitmaps and compares pixels with
 * values worked out by hand. A gradient first turns its settings into a palette of 256 colours,
 * either on request or while painting, and painting then looks colours up in it; changing a
 * setting marks that palette as out of date. A texture scales its picture by the paint scale over
 * its own render resolution and repeats it, or stretches it over the shape that owns the effect.
 * Settings are also saved to XML and loaded into a new object, and the effect classes are looked
 * up by name.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>

#include "../render_test_shapes.h"
#include "engine/effects/dtp_alpha_to_color_effect.h"
#include "engine/effects/dtp_color_stop.h"
#include "engine/effects/dtp_gradient_effect.h"
#include "engine/effects/dtp_texture_effect.h"
#include "engine/effects/effect_class_registry.h"
#include "engine/effects/gradient_presets.h"
#include "engine/raster/raster_formats.h"
#include "engine/storage/xml_values.h"

namespace {

using namespace engine;
using platform::Color32;
using platform::TBitmap32;
using platform::TColor32;

// The scale is in pixels per millimetre: a 10 mm shape at scale 2 covers 20 pixels.
TdtpPaintInfo InfoAt(float scale) {
  TdtpPaintInfo info;
  info.Scale = scale;
  return info;
}

TBitmap32 Filled(int width, int height, TColor32 color) {
  TBitmap32 bitmap(width, height);
  bitmap.Clear(color);
  return bitmap;
}

// Loads into a newly made effect, so a setting that was not saved shows up as its default. The XML
// document ends with this function, so the copy has to live without its nodes.
template <typename T>
std::unique_ptr<T> ReloadEffect(T& effect) {
  pugi::xml_document doc;
  effect.SaveToXml(doc.append_child("Effect"));
  auto copy = std::make_unique<T>();
  copy->LoadFromXml(doc.document_element());
  return copy;
}

TEST(GradientPalette, TwoColoursThereAndBack) {
  TdtpGradientEffect gradient;
  gradient.SetFillMethod(2);  // "Col1-Col2-Col1"
  gradient.BuildPalette();
  const TdtpPalette& p = gradient.Palette();
  EXPECT_EQ(p[0], platform::clWhite32);
  EXPECT_EQ(p[255], platform::clWhite32);
  // Each half takes every second entry of the full white-to-black ramp. Entry 127 uses 2 x 127 =
  // 254, whose grey is 255 - 254 = 1, so the middle stops one short of black and the second half
  // mirrors it.
  EXPECT_EQ(p[127], Color32(1, 1, 1));  // P[254]
  EXPECT_EQ(p[128], Color32(1, 1, 1));
  EXPECT_TRUE(gradient.PaletteValid());
  gradient.SetColor2(platform::clRed32);  // every change invalidates
  EXPECT_FALSE(gradient.PaletteValid());
}

TEST(GradientPalette, RainbowSpansTheSpectrum) {
  TdtpGradientEffect gradient;
  gradient.SetPaletteMethod(pmPreset);
  gradient.SetPreset(kRainbowPreset);
  gradient.BuildPalette();
  EXPECT_EQ(gradient.Palette()[0], Color32(97, 0, 97));
  EXPECT_EQ(gradient.Palette()[255], Color32(97, 0, 0));
  // The rainbow fills the palette without going through colour stops, so the list stays empty,
  // unlike with the preset in the next test.
  EXPECT_TRUE(gradient.ColorStops().empty());
}

TEST(GradientPalette, PresetCopiesItsStops) {
  TdtpGradientEffect gradient;
  gradient.SetPaletteMethod(pmPreset);
  gradient.SetPreset(FindGradientPreset("Fire"));
  gradient.BuildPalette();
  ASSERT_EQ(gradient.ColorStops().size(), 3u);
  EXPECT_EQ(gradient.Palette()[0], Color32(255, 242, 0));
  EXPECT_EQ(gradient.Palette()[255], Color32(79, 8, 8));
}

TEST(GradientPalette, ColourStopsHoldTheirColoursOutsideTheirSpan) {
  TdtpColorStopList stops;
  AddColorStop(stops, platform::clBlue32, 0.75);
  AddColorStop(stops, platform::clRed32, 0.25);
  // The stops were added in reverse, so finding red first shows that the list is kept in order of
  // position. An index past the end gives null.
  ASSERT_EQ(GetColorStop(stops, 0)->Color, platform::clRed32);
  EXPECT_EQ(GetColorStop(stops, 2), nullptr);
  TdtpPalette palette{};
  BuildColorStopPalette(stops, palette);
  // 0.25 x 255 = 63.75 and 0.75 x 255 = 191.25, so entries up to 63 lie before the first stop and
  // entries from 192 lie after the last.
  for (int i = 0; i <= 63; ++i) EXPECT_EQ(palette[i], platform::clRed32) << i;
  for (int i = 192; i <= 255; ++i) EXPECT_EQ(palette[i], platform::clBlue32) << i;

  TdtpColorStopList one{{0.5, platform::clRed32}};  // a one-stop ramp leaves the palette alone
  TdtpPalette untouched{};
  BuildColorStopPalette(one, untouched);
  EXPECT_EQ(untouched[100], 0u);
}

TEST(GradientPaint, HorizontalRampFollowsThePalette) {
  TdtpGradientEffect gradient;
  // A width of 256 gives each column its own palette entry, so x is also the palette index. Red
  // does not occur in the white-to-black ramp, so an unpainted pixel would be noticed.
  TBitmap32 bitmap = Filled(256, 2, platform::clRed32);
  gradient.PaintEffect(bitmap, InfoAt(1));
  for (int x : {0, 100, 255}) EXPECT_EQ(bitmap.Pixel(x, 1), gradient.Palette()[x]) << x;
}

// A side of one pixel leaves no distance to spread the ramp over, which a division by length minus
// one would not survive. The odd sizes have a middle line that belongs to neither half.
TEST(GradientPaint, EveryDirectionPaintsSmallAndOddBitmaps) {
  for (int direction = 0; direction <= TdtpGradientEffect::kDirectionCount; ++direction)
    for (auto [w, h] : {std::pair{1, 1}, {1, 7}, {7, 1}, {5, 3}}) {
      TdtpGradientEffect gradient;
      gradient.SetDirection(direction);
      TBitmap32 bitmap = Filled(w, h, platform::clRed32);
      gradient.PaintEffect(bitmap, InfoAt(1));  // a one-entry ramp holds the first colour
      EXPECT_EQ(platform::AlphaComponent(bitmap.Pixel(w - 1, h - 1)), 255);
    }
}

TEST(GradientPaint, ReplaceFourFillsOpaquelyWhereverThereIsAlpha) {
  TdtpGradientEffect gradient;
  // In this mode alpha only decides whether a pixel is painted: 1 is enough to become fully
  // opaque, 0 is left as it was.
  gradient.SetReplace(4);
  TBitmap32 bitmap = Filled(4, 1, 0);
  bitmap.SetPixel(1, 0, 0x01000000);
  gradient.PaintEffect(bitmap, InfoAt(1));
  EXPECT_EQ(platform::AlphaComponent(bitmap.Pixel(1, 0)), 255);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0u);  // no alpha: untouched

  gradient.SetReplace(3);  // weighted by the source's alpha
  TBitmap32 half = Filled(1, 1, 0x80FF0000);
  gradient.PaintEffect(half, InfoAt(1));
  // A one-pixel ramp holds its first colour, white. Mode 3 takes over the colour but keeps the
  // source's alpha of 0x80.
  EXPECT_EQ(half.Pixel(0, 0), 0x80FFFFFFu);
}

TEST(GradientXml, SettingsRoundTripAndUnknownNamesKeepTheValue) {
  TdtpGradientEffect gradient;
  gradient.SetDirection(8);
  gradient.SetFillMethod(3);
  // The alpha of 0x80 checks that all four bytes of a colour are stored, not just its red, green
  // and blue.
  gradient.SetColor1(0x80102030);
  gradient.SetPaletteMethod(pmColorStops);
  AddColorStop(gradient.ColorStops(), platform::clRed32, 0.25);
  AddColorStop(gradient.ColorStops(), platform::clBlue32, 0.5);
  auto copy = ReloadEffect(gradient);
  EXPECT_EQ(copy->Direction(), 8);
  EXPECT_EQ(copy->FillMethod(), 3);
  EXPECT_EQ(copy->Color1(), 0x80102030u);
  EXPECT_EQ(copy->Color2(), platform::clBlack32);
  ASSERT_EQ(copy->ColorStops().size(), 2u);
  EXPECT_DOUBLE_EQ(copy->ColorStops()[1].Position, 0.5);

  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Effect");
  // Directions are stored by name. This one is not known, so loading must leave the 8 already in
  // the object rather than fall back to a default.
  WriteString(node, "Direction", "Diagonal");
  copy->LoadFromXml(node);
  EXPECT_EQ(copy->Direction(), 8);
}

TEST(GradientXml, CustomPaletteAndPresetRoundTrip) {
  TdtpGradientEffect gradient;
  gradient.SetPaletteMethod(pmCustom);
  gradient.Palette()[7] = 0x12345678;
  auto copy = ReloadEffect(gradient);
  EXPECT_EQ(copy->Palette()[7], 0x12345678u);
  // For a custom palette the entries are themselves the setting; rebuilding them from the two
  // colours would wipe out what was loaded.
  copy->BuildPalette();  // a stored palette stays as it is
  EXPECT_EQ(copy->Palette()[7], 0x12345678u);

  TdtpGradientEffect preset;
  preset.SetPaletteMethod(pmPreset);
  preset.SetPreset(FindGradientPreset("Sapphire"));
  // Pins the number of this preset as well as the round trip, so reordering the preset table
  // breaks the test.
  EXPECT_EQ(ReloadEffect(preset)->Preset(), 23);
}

class TextureEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRasterFormats();
    shape = enginetest::MakeFill(0, 0, 10, 10);
    // The shape owns the effect. This pointer only borrows it and is valid while the shape lives;
    // the cast holds because the inserted object was made with this type.
    texture = static_cast<TdtpTextureEffect*>(
        shape->InsertEffect(0, std::make_unique<TdtpTextureEffect>()));
  }
  void SetPicture(int width, int height) {
    TBitmap32 picture(width, height);
    // Each pixel's colour states its own place, red for the column and green for the row in steps
    // of 40, so a painted pixel tells which picture pixel it came from. Sides up to 7 keep the
    // values within a byte.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) picture.SetPixel(x, y, Color32(x * 40, y * 40, 0));
    texture->Texture().SetBitmap(&picture);
  }
  std::unique_ptr<enginetest::FillShape> shape;
  TdtpTextureEffect* texture = nullptr;
};

TEST_F(TextureEffects, TilesAtTheRenderResolution) {
  SetPicture(2, 2);
  texture->SetRenderDpm(1);
  TBitmap32 bitmap = Filled(8, 8, platform::clWhite32);
  texture->PaintEffect(bitmap, InfoAt(2));  // tiles of 4 x 4
  EXPECT_EQ(bitmap.Pixel(0, 0), Color32(0, 0, 0));
  EXPECT_EQ(bitmap.Pixel(2, 0), Color32(40, 0, 0));
  // Scale 2 over resolution 1 makes each picture pixel 2 x 2. Column 6 is 6 - 4 = 2 in the second
  // tile, which is picture column 1, and the same goes for the row.
  EXPECT_EQ(bitmap.Pixel(6, 6), Color32(40, 40, 0));
  EXPECT_EQ(bitmap.Pixel(4, 0), bitmap.Pixel(0, 0));
}

TEST_F(TextureEffects, BadResolutionsAndEmptyTilesNeitherHangNorDivideByZero) {
  SetPicture(6, 6);
  texture->SetRenderDpm(0);  // the default resolution stands in
  TBitmap32 bitmap = Filled(12, 12, platform::clWhite32);
  // Painting at the default resolution makes the scale 1 to 1, so a tile is 6 x 6 and (7, 8)
  // repeats (1, 2).
  texture->PaintEffect(bitmap, InfoAt(TdtpTextureEffect::kDefaultRenderDpm));
  EXPECT_EQ(bitmap.Pixel(7, 8), bitmap.Pixel(1, 2));
  EXPECT_EQ(bitmap.Pixel(1, 2), Color32(40, 80, 0));

  // 6 pixels x 1 / 1000 = 0.006, a tile side of 0, which must end the painting before tiles are
  // stepped through or divided by.
  texture->SetRenderDpm(1000);  // rounds to no pixel: nothing painted
  TBitmap32 untouched = Filled(4, 4, platform::clWhite32);
  texture->PaintEffect(untouched, InfoAt(1));
  EXPECT_EQ(untouched.Pixel(3, 3), platform::clWhite32);
}

TEST_F(TextureEffects, StretchedOverTheShapeWhenNotTiled) {
  SetPicture(2, 1);
  texture->SetTiled(false);
  TBitmap32 bitmap = Filled(20, 20, platform::clWhite32);
  texture->PaintEffect(bitmap, InfoAt(2));  // 10 mm at 2 px/mm: one 20-pixel tile
  // Two picture columns over 20 pixels get 10 each, so the colour changes sharply between columns
  // 9 and 10, with no blending.
  EXPECT_EQ(bitmap.Pixel(9, 5), Color32(0, 0, 0));
  EXPECT_EQ(bitmap.Pixel(10, 5), Color32(40, 0, 0));
}

TEST_F(TextureEffects, XmlKeepsTheSettings) {
  texture->SetOffsetX(1.5f);
  texture->SetRenderDpm(3);
  texture->SetTiled(false);
  auto copy = ReloadEffect(*texture);
  EXPECT_FLOAT_EQ(copy->OffsetX(), 1.5f);
  EXPECT_FLOAT_EQ(copy->RenderDpm(), 3);
  EXPECT_FALSE(copy->Tiled());
  // Never set in this test, so 3 is the texture's default replace mode.
  EXPECT_EQ(copy->Replace(), 3);
}

TEST(AlphaToColorEffect, AlphaBlendsTheTwoColours) {
  TdtpAlphaToColorEffect effect;
  TBitmap32 bitmap(3, 1);
  bitmap.SetPixel(0, 0, 0xFF123456);
  bitmap.SetPixel(1, 0, 0x00123456);
  bitmap.SetPixel(2, 0, 0x80123456);
  effect.PaintEffect(bitmap, InfoAt(1));
  EXPECT_EQ(bitmap.Pixel(0, 0), platform::clBlack32);
  EXPECT_EQ(bitmap.Pixel(1, 0), platform::clWhite32);
  // The pixel's own colour is dropped and only its alpha counts: 255 gives black, 0 gives white,
  // and 0x80 = 128 gives about 255 - 128 = 127, with 1 allowed for rounding.
  EXPECT_NEAR(platform::RedComponent(bitmap.Pixel(2, 0)), 127, 1);
}

TEST(FillEffectRegistry, TheEffectsAreKnownByName) {
  // The classes have to be registered before the lookups. Each object created must report the same
  // name it was found under.
  InitEffectClasses();
  for (const char* name : {"TdtpGradientEffect", "TdtpAlphaToColorEffect", "TdtpTextureEffect",
                           "TdtpShadowEffect", "TdtpFrameEffect"})
    EXPECT_STREQ(FindEffectClass(name).Create()->ClassName(), name);
}

}  // namespace
