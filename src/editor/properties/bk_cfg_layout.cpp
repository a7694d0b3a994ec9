/*
 * Computes where the zone buttons of the background dialog stand and paints their pictures. The
 * constructor fixes the panel width from the first preview, each Add stacks a button under the
 * last one, and Finish then derives the panel height from the lowest button; ForPage runs these
 * steps in that order. The painting functions are static and work from the sizes passed in, so
 * they need no layout object.
 */
#include "editor/properties/bk_cfg_layout.h"

#include <algorithm>

#include "album/document/page.h"
#include "foundation/util/util.h"
#include "platform/delphi_math.h"
#include "platform/resamplers.h"

namespace editor {

namespace {

// The source drawn into box, fitted with its aspect and centred, with a linear resampler.
void DrawFitted(platform::TBitmap32& target, const platform::TRect& box,
                const platform::TBitmap32& source) {
  // An empty source or box draws nothing, which also keeps zero sizes out of the fitting.
  if (source.Empty() || box.IsEmpty()) return;
  int width = 0, height = 0;
  foundation::TUtil::ContainSize(box.Width(), box.Height(), source.Width(), source.Height(), width,
                                 height);
  if (width <= 0 || height <= 0) return;
  // The resampler and draw mode are settings of the source bitmap, so a copy takes them and the
  // caller's const bitmap stays as it was.
  platform::TBitmap32 scaled(source);
  scaled.SetResampler(std::make_unique<platform::TLinearResampler>());
  scaled.SetDrawMode(platform::dmBlend);
  const int left = box.Left + (box.Width() - width) / 2;
  const int top = box.Top + (box.Height() - height) / 2;
  target.Draw({left, top, left + width, top + height}, scaled.BoundsRect(), scaled);
}

}  // namespace

// A 150 by 75 preview gives a panel 165 wide; a 75 by 150 or a square one keeps 159. FPanelWidth
// reads FLandscape, so FLandscape must stay declared before it in the class.
TBkCfgLayout::TBkCfgLayout(platform::TPoint firstPreview)
    : FFirstPreview(firstPreview),
      FLandscape(firstPreview.X > firstPreview.Y),
      FPanelWidth(FLandscape ? firstPreview.X + 15 : kDesignedPanelWidth) {}

TBkCfgLayout TBkCfgLayout::ForPage(
    const album::TPage& page, const std::vector<std::unique_ptr<platform::TBitmap32>>& previews,
    bool withShapeButton) {
  // This layout has no buttons and skips Finish, so its panel height stays 0.
  if (previews.empty()) return TBkCfgLayout({0, 0});
  TBkCfgLayout layout({previews[0]->Width(), previews[0]->Height()});
  for (size_t zone = 0; zone < previews.size(); ++zone) {
    std::string caption;
    page.GetZoneCaption(static_cast<int>(zone), caption);
    layout.Add(static_cast<int>(zone), caption,
               {previews[zone]->Width(), previews[zone]->Height()});
  }
  if (withShapeButton)
    layout.Add(kShapeZone, kShapeCaption,
               layout.ShapePictureSize(page.DocWidth(), page.DocHeight()));
  layout.Finish();
  return layout;
}

void TBkCfgLayout::Add(int zone, const std::string& caption, platform::TPoint picture) {
  TBkCfgButton button;
  button.Zone = zone;
  button.Caption = caption;
  const int width = FPanelWidth - 1;
  const int height =
      static_cast<int>(platform::DelphiRound(static_cast<double>(picture.X) / width * picture.Y)) +
      kCaptionHeight;
  // Starting at the previous button's bottom leaves no gaps, and the order of the Add calls is the
  // order on the panel.
  const int top = FButtons.empty() ? 0 : FButtons.back().Bounds.Bottom;
  button.Bounds = {0, top, width, top + height};
  FButtons.push_back(std::move(button));
}

// Both branches come to the preview's longer side plus 10: 150 by 75 gives 165 - 5 = 160, and 75
// by 150 gives 150 + 10 = 160.
int TBkCfgLayout::FirstPreviewSide() const {
  return FLandscape ? FPanelWidth - 5 : FFirstPreview.Y + 10;
}

// The page's longer side becomes the preview side and the other follows in proportion: with a side
// of 160, a 30 by 20 page gives 160 by 107. The early return keeps a zero size out of the
// division.
platform::TPoint TBkCfgLayout::ShapePictureSize(float pageWidth, float pageHeight) const {
  if (pageWidth <= 0 || pageHeight <= 0) return {};
  const int side = FirstPreviewSide();
  const auto scaled = [side](float a, float b) {
    return static_cast<int>(platform::DelphiRound(side * static_cast<double>(a) / b));
  };
  if (pageWidth > pageHeight) return {side, scaled(pageHeight, pageWidth)};
  return {scaled(pageWidth, pageHeight), side};
}

// Must follow the last Add, since a button added later would not be counted in the height.
void TBkCfgLayout::Finish() {
  FPanelHeight = (FButtons.empty() ? 0 : FButtons.back().Bounds.Bottom) + 5;
}

platform::TPoint TBkCfgLayout::ImageButtonSize(const TBkCfgButton& button) {
  return {button.Bounds.Width(), button.Bounds.Height() - kCaptionHeight};
}

std::unique_ptr<platform::TBitmap32> TBkCfgLayout::Tile(const platform::TBitmap32& preview,
                                                        platform::TPoint imageButton, bool hover) {
  // Clamped so that an image button of size 0 does not ask for a negative bitmap size.
  auto tile = std::make_unique<platform::TBitmap32>(std::max(imageButton.X - 1, 0),
                                                    std::max(imageButton.Y - 1, 0));
  tile->Clear(0x00000000);
  const platform::TRect field{2, 2, tile->Width() - 2, tile->Height() - 2};
  tile->FillRectS(field, kTileColor);
  DrawFitted(*tile, {5, 5, tile->Width() - 5, tile->Height() - 5}, preview);
  // Painted last, so the 10-pixel frame covers the field's edge and the outer 5 pixels of a
  // preview that fills its box.
  if (hover) {
    const int w = tile->Width(), h = tile->Height(), f = kHoverFrame;
    tile->FillRectS({0, 0, w, f}, kHoverColor);
    tile->FillRectS({0, h - f, w, h}, kHoverColor);
    tile->FillRectS({0, 0, f, h}, kHoverColor);
    tile->FillRectS({w - f, 0, w, h}, kHoverColor);
  }
  return tile;
}

std::unique_ptr<platform::TBitmap32> TBkCfgLayout::ShapePicture(
    platform::TPoint size, const platform::TBitmap32* thumbnail) {
  auto picture = std::make_unique<platform::TBitmap32>(size.X, size.Y);
  picture->Clear(platform::clWhite32);
  if (thumbnail == nullptr) return picture;
  // A 160 by 107 picture gives a side of 107 / 5 = 21 at left 16 and top 10, by integer division.
  const int side = std::min(size.X, size.Y) / 5;
  const int left = size.X / 10, top = size.Y / 10;
  int width = 0, height = 0;
  foundation::TUtil::ContainSize(side, side, thumbnail->Width(), thumbnail->Height(), width,
                                 height);
  // The box already has the thumbnail's fitted size; given the whole square, DrawFitted would
  // centre the photo and move it off the left or top position.
  DrawFitted(*picture, {left, top, left + width, top + height}, *thumbnail);
  return picture;
}

}  // namespace editor
