#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "../fake_shape_document.h"
#include "../render_test_shapes.h"
#include "engine/effects/dtp_frame_effect.h"
#include "engine/effects/dtp_shadow_effect.h"
#include "engine/effects/effect_class_registry.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/box_blur_mask.h"
#include "engine/pixels/word_divider.h"
#include "engine/shapes/dtp_command.h"
#include "engine/storage/xml_values.h"
#include "platform/number_text.h"

namespace {

using namespace engine;
using enginetest::FakeShapeDocument;
using platform::TBitmap32;
using platform::TColor32;

TdtpPaintInfo InfoAt(float scale) {
  TdtpPaintInfo info;
  info.Scale = scale;
  return info;
}

// The blur as written out: one byte at a time, sums over the clamped window.
TBitmap32 ReferenceBlur(const TBitmap32& in, int r, int passes) {
  TBitmap32 out(in);
  const int w = out.Width(), h = out.Height();
  const auto blur = [&](bool rows) {
    TBitmap32 src(out);
    for (int a = 0; a < (rows ? h : w); ++a)
      for (int b = 0; b < (rows ? w : h); ++b) {
        TColor32 value = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          uint32_t sum = 0;
          for (int k = b - r; k <= b + r; ++k) {
            const int c = std::clamp(k, 0, (rows ? w : h) - 1);
            sum += (rows ? src.Pixel(c, a) : src.Pixel(a, c)) >> shift & 0xFF;
          }
          value |= (sum / (2 * r + 1)) << shift;
        }
        if (rows)
          out.SetPixel(b, a, value);
        else
          out.SetPixel(a, b, value);
      }
  };
  for (int i = 0; i < passes; ++i) blur(true);
  for (int i = 0; i < passes; ++i) blur(false);
  return out;
}

TEST(BoxBlurMask, MatchesTheWindowAverageByteByByte) {
  std::mt19937 random(7);
  for (int passes : {1, 2, 3})
    for (int r : {1, 3, 9}) {
      TBitmap32 bitmap(70, 7);  // wider than one strip of columns
      for (int i = 0; i < 70 * 7; ++i) bitmap.Bits()[i] = random();
      const TBitmap32 expected = ReferenceBlur(bitmap, r, passes);
      BoxBlurMask(bitmap, r, passes);
      for (int i = 0; i < 70 * 7; ++i)
        ASSERT_EQ(bitmap.Bits()[i], expected.Bits()[i]) << r << " " << passes;
    }
  TBitmap32 same(3, 3);
  same.Clear(0x12345678);
  BoxBlurMask(same, 0, 2);
  BoxBlurMask(same, -4, 2);
  EXPECT_EQ(same.Pixel(1, 1), 0x12345678u);
}

TEST(BoxBlurMask, WideWindowsGoDownTheColumnsInStripsAlike) {
  // Four passes each way of a window higher than the bitmap: each column pass starts from the
  // first window the pass before it added up.
  std::mt19937 random(11);
  TBitmap32 bitmap(260, 140);
  for (int i = 0; i < 260 * 140; ++i) bitmap.Bits()[i] = random();
  const TBitmap32 expected = ReferenceBlur(bitmap, 70, 4);
  BoxBlurMask(bitmap, 70, 4);
  for (int i = 0; i < 260 * 140; ++i) ASSERT_EQ(bitmap.Bits()[i], expected.Bits()[i]) << i;
}

TEST(BoxBlurMask, LargeBitmapsBlurInBandsAlike) {
  // Above the size that goes in bands on several threads: row bands and column strips each on
  // their own, the first window of the column pass added up over the threads, a short last band.
  std::mt19937 random(5);
  for (int r : {2, 9}) {
    TBitmap32 bitmap(700, 389);
    for (int i = 0; i < 700 * 389; ++i) bitmap.Bits()[i] = random();
    const TBitmap32 expected = ReferenceBlur(bitmap, r, 2);
    BoxBlurMask(bitmap, r, 2);
    for (int i = 0; i < 700 * 389; ++i)
      ASSERT_EQ(bitmap.Bits()[i], expected.Bits()[i]) << r << " " << i;
  }
}

TEST(BoxBlurMask, WordDividerIsExactForEverySumOfItsRange) {
  for (uint32_t d = 3; d <= TWordDivider::kMaxDivisor; d += 2) {
    ASSERT_TRUE(TWordDivider::Fits(d));
    const TWordDivider divide(d);
    for (uint32_t sum = 0; sum <= 255 * d; ++sum)
      ASSERT_EQ(divide(static_cast<uint16_t>(sum)), sum / d) << sum << " / " << d;
  }
  EXPECT_FALSE(TWordDivider::Fits(TWordDivider::kMaxDivisor + 2));
}

struct TBlurCase {
  int width, height, radius, passes;
};

// Odd sizes around the row blocks (64 or 128 rows) and 8 x 8 tiles, one-pixel lines, odd
// heights (the rows go in pairs), radii on both sides of the 16-bit sums' limit (100) and of the
// float division's (8191), beyond the bitmap, of 0, and around half the width (where the pixels
// entering a row's window reach its end before those leaving it start from its beginning, or
// after); a bitmap wide enough for its columns to go in two strips, the second a short one.
const TBlurCase kBlurCases[] = {
    {1, 1, 1, 2},    {1, 9, 4, 2},    {13, 1, 3, 1},   {37, 41, 1, 2},   {64, 33, 7, 3},
    {9, 70, 100, 2}, {17, 8, 101, 2}, {5, 3, 40, 1},   {40, 35, 250, 2}, {33, 17, 2, 2},
    {19, 131, 5, 2}, {3, 2, 8191, 2}, {2, 3, 8192, 1}, {7, 5, 0, 1},     {14, 3, 7, 1},
    {15, 3, 7, 1},   {16, 3, 7, 1},   {14, 3, 107, 1}, {16, 3, 107, 2},  {32800, 2, 1, 1},
    {32800, 3, 2, 2}};

TBitmap32 RandomBitmap(std::mt19937& random, int w, int h, uint32_t valueMask) {
  TBitmap32 bitmap(w, h);
  for (int i = 0; i < w * h; ++i) bitmap.Bits()[i] = random() & valueMask;
  return bitmap;
}

TEST(BoxBlurMask, PlanesMatchTheWindowAverageOnRandomValues) {
  std::mt19937 random(11);
  for (const TBlurCase& c : kBlurCases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " r " << c.radius << " n " << c.passes);
    // 32-bit values through the bitmap, 16-bit ones through a plane: the reference sees them as
    // pixels with two zero bytes.
    TBitmap32 pixels = RandomBitmap(random, c.width, c.height, 0xFFFFFFFF);
    const TBitmap32 expectedPixels = ReferenceBlur(pixels, c.radius, c.passes);
    BoxBlurMask(pixels, c.radius, c.passes);
    const TBitmap32 words = RandomBitmap(random, c.width, c.height, 0xFFFF);
    const TBitmap32 expectedWords = ReferenceBlur(words, c.radius, c.passes);
    std::vector<uint16_t> plane(words.Bits(), words.Bits() + c.width * c.height);
    std::vector<uint16_t> rows;
    BoxBlurPlane(plane.data(), c.width, c.height, c.radius, c.passes,
                 [&](int y, const uint16_t* row) {
                   ASSERT_EQ(rows.size(), static_cast<size_t>(c.width) * y);
                   rows.insert(rows.end(), row, row + c.width);
                 });
    ASSERT_EQ(rows.size(), plane.size());
    for (int i = 0; i < c.width * c.height; ++i) {
      ASSERT_EQ(pixels.Bits()[i], expectedPixels.Bits()[i]) << i;
      ASSERT_EQ(rows[i], expectedWords.Bits()[i]) << i;
    }
  }
}

// The shadow written out stage by stage, each over a whole copy of the bitmap.
TBitmap32 ReferenceShadow(const TBitmap32& in, float intensity, int dx, int dy, int r,
                          TColor32 color) {
  const int64_t n = int64_t{in.Width()} * in.Height();
  std::vector<TColor32> mask(n);
  for (int64_t i = 0; i < n; ++i)
    mask[i] = static_cast<TColor32>(static_cast<int64_t>(
        std::nearbyint((in.Bits()[i] >> 24) * 256.0 * static_cast<double>(intensity))));
  const int64_t offset = dx + int64_t{dy} * in.Width();
  TBitmap32 shifted(in.Width(), in.Height());
  for (int64_t i = 0; i < n; ++i) {
    const int64_t from = std::abs(offset) > n ? i : i - offset;
    shifted.Bits()[i] = from >= 0 && from < n ? mask[from] : 0;
  }
  const TBitmap32 blurred = r > 0 ? ReferenceBlur(shifted, r, 2) : shifted;
  TBitmap32 out(in);
  for (int64_t i = 0; i < n; ++i) {
    const TColor32 v = blurred.Bits()[i];
    const TColor32 shadow =
        v >= 256 ? (color & 0xFFFFFF) | (std::min<TColor32>(v, 0xFF00) >> 8 << 24) : v;
    out.Bits()[i] = BlendPixelOver(in.Bits()[i], shadow, 255);
  }
  return out;
}

TEST(ShadowEffect, MatchesTheStageByStageShadowOnRandomPictures) {
  struct TShadowCase {
    int width, height;
    float intensity;
    int dx, dy, radius;
  };
  // 16-bit masks (intensity up to 1) and 32-bit ones (above 1, negative); shifts forward, back,
  // by the whole buffer and beyond it; no blur and blurs wider than the picture; mask values
  // that round halves (2^-9) and stay below 256.
  const TShadowCase cases[] = {
      {37, 29, 0.7f, 3, 2, 4},   {1, 1, 1.0f, 0, 0, 1},    {64, 33, 1.0f, -5, -1, 7},
      {20, 9, 0.25f, 2, 9, 0},   {15, 40, 0.7f, 1, 0, 60}, {23, 17, 1.5f, 4, -2, 3},
      {16, 16, -0.5f, -3, 3, 2}, {30, 5, 0.7f, 0, 5, 2},   {11, 7, 0.7f, 100, 100, 2},
      {48, 35, 0.9f, 7, 4, 101}, {21, 133, 0.7f, 2, 3, 5}, {13, 11, 0.001953125f, 1, 1, 1}};
  std::mt19937 random(5);
  for (const TShadowCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " i " << c.intensity);
    // Runs of transparent, opaque and translucent pixels, as shapes have them.
    TBitmap32 picture(c.width, c.height);
    for (int i = 0; i < c.width * c.height;) {
      const uint32_t kind = random() % 3;
      for (uint32_t run = 1 + random() % 80; run > 0 && i < c.width * c.height; --run, ++i) {
        const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : random() & 0xFF;
        picture.Bits()[i] = alpha << 24 | (random() & 0xFFFFFF);
      }
    }
    const TColor32 color = random() & 0xFFFFFF;
    const TBitmap32 expected = ReferenceShadow(picture, c.intensity, c.dx, c.dy, c.radius,
                                               platform::Color32FromColor(color));
    TdtpShadowEffect shadow;
    shadow.SetIntensity(c.intensity);
    shadow.SetDeltaX(static_cast<float>(c.dx));
    shadow.SetDeltaY(static_cast<float>(c.dy));
    shadow.SetBlur(static_cast<float>(c.radius));
    shadow.SetColor(color);
    shadow.PaintEffect(picture, InfoAt(1));
    for (int i = 0; i < c.width * c.height; ++i)
      ASSERT_EQ(picture.Bits()[i], expected.Bits()[i]) << i;
  }
}

// An opaque block of 20 x 20 pixels at (20, 20) on a transparent 100 x 80 buffer.
TBitmap32 Block() {
  TBitmap32 bitmap(100, 80);
  bitmap.Clear(0);
  bitmap.FillRectS({20, 20, 40, 40}, platform::clRed32);
  return bitmap;
}

uint8_t AlphaAt(const TBitmap32& b, int x, int y) {
  return platform::AlphaComponent(b.Pixel(x, y));
}

TEST(ShadowEffect, DefaultShiftsAndBlursByTheScale) {
  TdtpShadowEffect shadow;
  shadow.SetBlur(0);  // hard: 2 x 4 = 8 pixels right, 1 x 4 = 4 down, 0.7 of the alpha
  TBitmap32 hard = Block();
  shadow.PaintEffect(hard, InfoAt(4));
  EXPECT_NEAR(AlphaAt(hard, 47, 30), 179, 2);
  EXPECT_EQ(AlphaAt(hard, 48, 30), 0);
  EXPECT_NEAR(AlphaAt(hard, 30, 43), 179, 2);
  EXPECT_EQ(AlphaAt(hard, 30, 44), 0);
  EXPECT_EQ(hard.Pixel(30, 30), platform::clRed32);  // the shape stays on top

  shadow.SetBlur(1.5f);  // radius 6, two passes: reaches 12 pixels, no further
  TBitmap32 soft = Block();
  shadow.PaintEffect(soft, InfoAt(4));
  EXPECT_GT(AlphaAt(soft, 47 + 6, 30), 0);
  EXPECT_EQ(AlphaAt(soft, 47 + 13, 30), 0);
  EXPECT_LT(AlphaAt(soft, 47, 30), 179);
}

TEST(ShadowEffect, CurbsOfTheDefaultShadow) {
  TdtpShadowEffect shadow;
  float left = 1, top = 1, right = 1, bottom = 1;
  shadow.AdjustCurbs(left, top, right, bottom);
  EXPECT_FLOAT_EQ(left, 1.25f);
  EXPECT_FLOAT_EQ(top, 2.25f);
  EXPECT_FLOAT_EQ(right, 5.25f);
  EXPECT_FLOAT_EQ(bottom, 4.25f);
}

TEST(ShadowEffect, SettersRecordUndoThatPlaysBack) {
  FakeShapeDocument doc;
  auto shape = enginetest::MakeFill(0, 0, 10, 5);
  shape->SetDocument(&doc);
  auto* shadow =
      static_cast<TdtpShadowEffect*>(shape->InsertEffect(0, std::make_unique<TdtpShadowEffect>()));
  doc.undo.clear();
  shadow->SetBlur(1.5f);
  EXPECT_TRUE(doc.undo.empty());
  shadow->SetDeltaX(5);
  shadow->SetColor(0x0000FF);
  shadow->SetIntensity(0.25f);
  ASSERT_EQ(doc.undo.size(), 3u);
  doc.undoOn = false;
  doc.undoing = true;
  for (auto it = doc.undo.rbegin(); it != doc.undo.rend(); ++it)
    EXPECT_TRUE(shape->ApplyCommand(*it));
  EXPECT_FLOAT_EQ(shadow->DeltaX(), 2);
  EXPECT_EQ(shadow->Color(), 0u);
  EXPECT_FLOAT_EQ(shadow->Intensity(), 0.7f);
  shape->SetDocument(nullptr);
}

TEST(ShadowEffect, XmlRoundTripsAndRefusesBadColours) {
  TdtpShadowEffect shadow;
  shadow.SetColor(0x00FF8040);
  shadow.SetDeltaY(-3);
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Effect");
  shadow.SaveToXml(node);
  TdtpShadowEffect copy;
  copy.LoadFromXml(node);
  EXPECT_EQ(copy.Color(), 0x00FF8040u);
  EXPECT_FLOAT_EQ(copy.DeltaY(), -3);
  EXPECT_FLOAT_EQ(copy.Blur(), 1.5f);
  WriteString(node, "Color", "$zz");
  EXPECT_THROW(copy.LoadFromXml(node), platform::EConvertError);
}

std::unique_ptr<TdtpFrameEffect> FrameFromXml(
    const std::vector<std::pair<const char*, const char*>>& values) {
  pugi::xml_document doc;
  pugi::xml_node node = doc.append_child("Effect");
  for (auto [name, value] : values) WriteString(node, name, value);
  auto frame = std::make_unique<TdtpFrameEffect>();
  frame->LoadFromXml(node);
  return frame;
}

TEST(FrameEffect, RadiusIsLimitedToHalfTheSmallerSide) {
  auto shape = enginetest::MakeFill(0, 0, 20, 10);
  auto* frame =
      static_cast<TdtpFrameEffect*>(shape->InsertEffect(0, FrameFromXml({{"FrameRadius", "50"}})));
  EXPECT_FLOAT_EQ(frame->CornerRadius(), 5);
}

TEST(FrameEffect, CurbsLeaveRoomForTheFrame) {
  TdtpFrameEffect frame;
  float left = 0, top = 5, right = 0, bottom = 0;
  frame.AdjustCurbs(left, top, right, bottom);
  EXPECT_FLOAT_EQ(left, 3.5f);
  EXPECT_FLOAT_EQ(top, 5);
  EXPECT_FLOAT_EQ(bottom, 3.5f);
}

TEST(FrameEffect, XmlDefaultsRoundTrip) {
  TdtpFrameEffect frame;
  pugi::xml_document doc;
  frame.SaveToXml(doc.append_child("Effect"));
  TdtpFrameEffect copy;
  copy.LoadFromXml(doc.document_element());
  EXPECT_EQ(copy.FillAlpha(), 255);
  EXPECT_EQ(copy.FillColor(), 0xFFFFFFu);
  EXPECT_FLOAT_EQ(copy.FrameWidth(), 1);
  EXPECT_FLOAT_EQ(copy.FrameSpacing(), 2);
}

// Opaque pixels of the frame painted for a 10 x 10 mm shape at 4 px/mm.
int FramePixels(std::unique_ptr<TdtpFrameEffect> effect) {
  auto shape = enginetest::MakeFill(0, 0, 10, 10);
  shape->SetTransform(TdtpAffineTransform(4, 0, 0, 4, 20, 20));
  TdtpFrameEffect* frame = static_cast<TdtpFrameEffect*>(shape->InsertEffect(0, std::move(effect)));
  TBitmap32 bitmap(80, 80);
  bitmap.Clear(0);
  frame->PaintEffect(bitmap, InfoAt(4));
  int count = 0;
  for (int i = 0; i < 80 * 80; ++i) count += platform::AlphaComponent(bitmap.Bits()[i]) > 0;
  return count;
}

TEST(FrameEffect, PaintsFillBandOrEdgesAsAsked) {
  // The rectangle is 14 mm square, 56 pixels.
  const int edges = FramePixels(FrameFromXml({{"FrameSpacing", "2"}}));
  EXPECT_GE(edges, 4 * 55);
  EXPECT_LE(edges, 4 * 57 * 2);
  const int filled = FramePixels(FrameFromXml({{"FrameSpacing", "2"}, {"FillAlpha", "255"}}));
  EXPECT_NEAR(filled, 56 * 56, 4 * 57);
  // A negative width from a file draws no band, but the fill still shows.
  const int negative = FramePixels(
      FrameFromXml({{"FrameSpacing", "2"}, {"FillAlpha", "255"}, {"FrameWidth", "-1"}}));
  EXPECT_NEAR(negative, 56 * 56, 4 * 57);
  const int band = FramePixels(FrameFromXml({{"FrameSpacing", "2"}, {"FrameWidth", "1"}}));
  EXPECT_NEAR(band, 4 * 56 * 4, 4 * 4 * 8);
}

}  // namespace
