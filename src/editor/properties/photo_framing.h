#pragma once

#include <functional>
#include <memory>

#include "editor/properties/frame_caption.h"
#include "platform/timer.h"

namespace album {
class TBitmapShape;
}
namespace engine {
class IShapeDocument;
}

namespace editor {

class ILowResolutionAlert;
class TPropertyFrameModel;

// The held button of the "Encuadre" tab; at most one runs.
enum class TFramingStep { None, PanLeft, PanRight, PanDown, PanUp, ZoomIn, ZoomOut };

// The "Encuadre" tab's commands on the edited photo: quarter turns, mirrors, the zoom reset,
// fitting the frame to the photo, and the framing arrows and zoom buttons that repeat while held
// (the first repetition after 1000 ms, then every 500 ms). Each command, and each hold from press
// to release, is one undo step of the document.
class TPhotoFraming {
 public:
  // The timer defaults to the platform's (the tests' manual clock unless the program installs
  // its own factory).
  explicit TPhotoFraming(TPropertyFrameModel& frame,
                         std::unique_ptr<platform::TTimer> timer = platform::CreateTimer());
  ~TPhotoFraming();
  TPhotoFraming(const TPhotoFraming&) = delete;
  TPhotoFraming& operator=(const TPhotoFraming&) = delete;

  // nullptr: no alert to watch.
  void SetLowResolutionAlert(ILowResolutionAlert* alert) { FAlert = alert; }
  void SetCaptionText(TCaptionText text) { FCaptionText = std::move(text); }

  void RotateLeft();
  void RotateRight();
  // Back to zoom factor 1; nothing (and no undo step) at factor 1.
  void ResetZoom();
  void MirrorHorizontal();
  void MirrorVertical();
  // Shrinks the frame about its centre to the photo's proportions; nothing without the photo's
  // size.
  void FitToPhoto();

  // A framing arrow or zoom button pressed: opens the step's undo group and moves at once.
  void Press(TFramingStep step);
  // Any of them released.
  void Release();
  TFramingStep Step() const { return FStep; }
  const platform::TTimer& Timer() const { return *FTimer; }

  // Held Ctrl pans by a fifth of the normal step.
  std::function<bool()> CtrlDown;
  // Lets the window handle what is pending between two steps.
  std::function<void()> ProcessMessages;

 private:
  album::TBitmapShape* Bitmap() const;
  std::string Caption(const TFrameCaption& caption) const { return FCaptionText(caption); }
  void Mirror(const TFrameCaption& caption, bool horizontal);
  void RefreshPageBackgrounds();
  void Tick(bool fromTimer);
  // False when the step failed and the frame was emptied.
  bool MoveOnce(album::TBitmapShape& bitmap);
  void Pan(album::TBitmapShape& bitmap);
  void EndStep();

  TPropertyFrameModel& FFrame;
  std::unique_ptr<platform::TTimer> FTimer;
  ILowResolutionAlert* FAlert = nullptr;
  TCaptionText FCaptionText = SpanishCaption;
  TFramingStep FStep = TFramingStep::None;
  // The document whose undo group the running step holds open.
  engine::IShapeDocument* FGroupDocument = nullptr;
};

}  // namespace editor
