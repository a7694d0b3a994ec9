#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/geometry.h"

namespace album {
class TPage;
}

namespace editor {

// One zone button of the background dialog, placed on its panel.
struct TBkCfgButton {
  int Zone = 0;  // TBkCfgLayout::kShapeZone for "Colocarla como una forma"
  std::string Caption;
  platform::TRect Bounds;
};

// The geometry of the dialog that asks to which zone of the page a dropped background goes:
// one button per zone preview in a column on the panel, each as wide as the panel and as high
// as its preview's proportion plus a caption strip, and the dialog as high as the panel needs.
// Upright previews (halves one above the other) keep the panel's designed width and the same
// column, so every button shows.
//
//   TBkCfgLayout layout({150, 75}, TBkCfgLayout::kDesignedPanelWidth);
//   for (int zone = 0; zone < 3; ++zone) layout.Add(zone, captions[zone], {150, 75});
//   layout.Finish();
class TBkCfgLayout {
 public:
  static constexpr int kDialogWidth = 185;
  static constexpr int kDesignedPanelWidth = 159;
  static constexpr int kCaptionHeight = 20;
  static constexpr int kTabExtra = 107;
  static constexpr int kShapeZone = -2;
  static constexpr const char* kShapeCaption = "Colocarla como una forma";
  static constexpr platform::TColor32 kTileColor = 0xFFC0C0C0;
  static constexpr platform::TColor32 kHoverColor = 0xFFFFD600;
  static constexpr int kHoverFrame = 10;

  // The panel's width follows the first preview when it is wider than high.
  explicit TBkCfgLayout(platform::TPoint firstPreview);
  // The finished layout of the page's zone previews with their captions, and the "as a shape"
  // button after them on request; empty without previews.
  static TBkCfgLayout ForPage(const album::TPage& page,
                              const std::vector<std::unique_ptr<platform::TBitmap32>>& previews,
                              bool withShapeButton);

  // A button under the ones before it, for a picture of that size.
  void Add(int zone, const std::string& caption, platform::TPoint picture);
  // The size of the "as a shape" picture for a page of that size.
  platform::TPoint ShapePictureSize(float pageWidth, float pageHeight) const;
  // The panel grows to hold the buttons; the tab page and the dialog follow it.
  void Finish();

  int PanelWidth() const { return FPanelWidth; }
  int PanelHeight() const { return FPanelHeight; }
  int TabHeight() const { return FPanelHeight + kTabExtra; }
  int ClientHeight() const { return TabHeight(); }
  const std::vector<TBkCfgButton>& Buttons() const { return FButtons; }

  // The button's picture: transparent, one pixel smaller than the image button, a silver
  // field from 2 pixels in and the preview centred on it inside a 5-pixel margin; with hover
  // the 10-pixel frame of the tile under the pointer.
  static std::unique_ptr<platform::TBitmap32> Tile(const platform::TBitmap32& preview,
                                                   platform::TPoint imageButton, bool hover);
  // The image button of a button: all of it but the caption strip.
  static platform::TPoint ImageButtonSize(const TBkCfgButton& button);
  // White, with the photo's thumbnail a tenth in from the top-left corner, fitted to a fifth of
  // the picture's smaller side.
  static std::unique_ptr<platform::TBitmap32> ShapePicture(platform::TPoint size,
                                                           const platform::TBitmap32* thumbnail);

 private:
  int FirstPreviewSide() const;

  platform::TPoint FFirstPreview;
  bool FLandscape;
  int FPanelWidth;
  int FPanelHeight = 0;
  std::vector<TBkCfgButton> FButtons;
};

}  // namespace editor
