#pragma once

#include "editor/properties/property_frame_model.h"
#include "platform/color32.h"

namespace album {
class TBitmapShape;
class TMarc;
class TShadow;
}  // namespace album

namespace editor {

class IProgressView;

// The shadow as the "Sombra" tab's controls give it.
struct TShadowSettings {
  bool Enabled = false;
  int DeltaX = 0, DeltaY = 0;  // -10..10
  int Blur = 0;                // 0..40
  int Intensity = 0;           // percent 0..100, 0..2 on the effect
  platform::TColor Color = 0;
};

// The "Bordes" and "Sombra" tabs' commands: the edited photo frame's border and drop shadow,
// and their copy to the other filled photo frames of its page or of the whole album, each in
// one undo group.
class TFrameDressing {
 public:
  TFrameDressing(TPropertyFrameModel& frame, IProgressView& progress)
      : FFrame(frame), FProgress(progress) {}

  void ApplyBorder(bool active, platform::TColor color, int width);
  // Unticked keeps the shadow and its values, disabled, for ticking again.
  void ApplyShadow(const TShadowSettings& settings);
  void ApplyBorderToPages(bool all);
  void ApplyShadowToPages(bool all);

 private:
  album::TBitmapShape* Frame() const;
  // The children of exactly the photo-frame class, filled, other than the edited frame, of
  // the edited frame's page or of every page; each page that changed is marked and redrawn.
  template <class F>
  void ForEachOtherFrame(album::TBitmapShape& edited, bool all, const std::string& caption,
                         F&& change);

  TPropertyFrameModel& FFrame;
  IProgressView& FProgress;
};

}  // namespace editor
