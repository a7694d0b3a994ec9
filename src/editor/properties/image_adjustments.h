#pragma once

#include <functional>

#include "editor/properties/property_frame_model.h"
#include "platform/color32.h"

namespace album {
class TBitmapShape;
class TFormaShape;
}  // namespace album

namespace editor {

// The picture panel's commands on the frame's edited shape: colour corrections, black and white
// or sepia, automatic enhancement, blur, transparency, the retouch window and a vector shape's
// colours. Each slider value is one call and so one undo step; a failure is mailed and leaves
// the frame empty, as the frame's other commands do.
class TImageAdjustments {
 public:
  using TColorMode = TBitmapValues::TColorMode;

  explicit TImageAdjustments(TPropertyFrameModel& frame) : FFrame(frame) {}

  // Saturation as its slider (-50..50); the colour mode adds or removes the two colour effects.
  void ApplyColourAdjustments(int brightness, int saturation, int contrast, TColorMode mode);
  void SetAutoEnhance(bool on);
  // 0 removes the blur.
  void SetBlur(int value);
  void SetTransparency(int percent);
  // Not journalled: the vector colours have no undo step.
  void SetBrushColor(platform::TColor color);
  void SetPenColor(platform::TColor color);
  // Hands the photo to the retouch window unless another long command runs (busy) or the
  // shape is a background without a picture; the shape is refreshed after the window closes.
  void OpenRetouch(bool busy);

  // Shows the retouch window for the shape, modally.
  std::function<void(album::TBitmapShape& shape)> OnRetouch;

 private:
  album::TBitmapShape* Bitmap() const;
  album::TFormaShape* Forma() const;
  void ApplyColourEffects(album::TBitmapShape& shape, TColorMode mode);
  void Unload() { FFrame.LoadShape(nullptr); }

  TPropertyFrameModel& FFrame;
};

}  // namespace editor
