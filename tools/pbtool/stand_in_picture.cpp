/*
 * Draws a simple coloured figure into a bitmap, writes text over it and saves the result as a
 * picture file. The constructor sizes the bitmap and draws the figure at once, so the object is
 * ready for use from the start. Label paints onto the same pixels, so it has to come before Save,
 * and a second label is drawn over the first. ShapeNamed turns a word into the shape the
 * constructor expects.
 */
#include "stand_in_picture.h"

#include <algorithm>
#include <stdexcept>

#include "album/calendar/calendar_text.h"
#include "engine/pixels/canvas32.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_helpers.h"
#include "platform/name_case.h"

namespace pbtool {

namespace {

constexpr int kJpegQuality = 90;
// DejaVu comes with the project's packages; fontconfig falls back to another face without it.
constexpr const char* kLabelFace = "DejaVu Sans";

// The largest bold label that fits nine tenths of the width, at most a fifth of the height.
engine::TBitmapFont FittingFont(const std::string& text, int width, int height) {
  // A 400 by 300 picture starts at height 60 and allows a text width of 360. The loop stops at 6
  // even if the text is still too wide.
  engine::TBitmapFont font{kLabelFace, std::max(6, height / 5), engine::fsBold};
  while (font.Height > 6 && album::CalendarTextExtent(font, text).Width > width * 9 / 10)
    --font.Height;
  return font;
}

}  // namespace

TStandInPicture::TStandInPicture(int width, int height, platform::TColor32 color, TShape shape)
    : FBitmap(width, height) {
  Draw(color, shape);
}

void TStandInPicture::Draw(platform::TColor32 color, TShape shape) {
  // Outside a box the ground starts transparent, which keeps the corners around a disc clear.
  FBitmap.Clear(shape == TShape::Box ? color : 0);
  engine::TCanvas32 canvas(FBitmap);
  canvas.Pen.Color = platform::clBlack32;
  canvas.Brush.Color = color;
  const platform::TRect whole = FBitmap.BoundsRect();
  if (shape == TShape::Disc) {
    canvas.Ellipse(whole);
    return;
  }
  canvas.Rectangle(whole);
  if (shape == TShape::Ring) {
    // An eighth of the shorter side, at least 2: 400 by 240 gives 30, so the cleared middle runs
    // from 30,30 to 370,210.
    const int border = std::max(2, std::min(whole.Right, whole.Bottom) / 8);
    const platform::TRect middle{border, border, whole.Right - border, whole.Bottom - border};
    FBitmap.FillRectS(middle, 0);
  }
}

void TStandInPicture::Label(const std::string& text, bool upperHalf) {
  const engine::TBitmapFont font = FittingFont(text, FBitmap.Width(), FBitmap.Height());
  const engine::TTextExtent extent = album::CalendarTextExtent(font, text);
  // With a height of 300 the label centres on 75 or 150.
  const int middle = upperHalf ? FBitmap.Height() / 4 : FBitmap.Height() / 2;
  album::DrawCalendarText(FBitmap, font, (FBitmap.Width() - extent.Width) / 2,
                          middle - extent.Height / 2, text, platform::clBlack32,
                          FBitmap.BoundsRect());
}

void TStandInPicture::Save(const std::filesystem::path& file) const {
  // Folding lets ".JPG" match too; other extensions, or none, give PNG.
  const std::string extension = platform::FoldNameCase(file.extension().string());
  if (extension == ".jpg" || extension == ".jpeg")
    engine::SaveBitmap32ToJpegFile(FBitmap, file, kJpegQuality);
  else
    engine::SaveBitmap32ToPngFile(FBitmap, file, true, engine::kFastPngLevel);
}

// Names match exactly, in lower case.
TStandInPicture::TShape TStandInPicture::ShapeNamed(const std::string& name) {
  if (name == "box") return TShape::Box;
  if (name == "disc") return TShape::Disc;
  if (name == "ring") return TShape::Ring;
  throw std::invalid_argument("unknown shape \"" + name + "\" (box, disc or ring)");
}

}  // namespace pbtool
