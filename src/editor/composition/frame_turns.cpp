#include "editor/composition/frame_turns.h"

#include "album/document/document.h"
#include "album/shapes/bitmap_shape.h"

namespace editor {

namespace {

// The step that takes the last one off the history: turns undo each other, a flip or a mirror
// undoes itself.
int Inverse(int step) {
  if (step == TFrameTurns::kStepLeft) return TFrameTurns::kStepRight;
  if (step == TFrameTurns::kStepRight) return TFrameTurns::kStepLeft;
  return step;
}

}  // namespace

void TFrameTurns::Clear(album::TBitmapShape& frame) {
  while (const int count = frame.RotateHistoricCount())
    frame.RotateStep(Inverse(frame.GetRotateHistoricItem(count - 1)));
}

void TFrameTurns::Apply(album::TBitmapShape& frame, int rotation) {
  if (rotation == 90) frame.RotateStep(kStepRight);
  if (rotation == 270) frame.RotateStep(kStepLeft);
  if (rotation == 180) {
    frame.RotateStep(kStepRight);
    frame.RotateStep(kStepRight);
  }
}

void TFrameTurns::Load(album::TDocument& document, album::TBitmapShape& frame,
                       const std::string& file, int rotation) {
  Clear(frame);
  document.LoadPhotoIntoFrame(frame, file, false, 0);
  Apply(frame, rotation);
}

}  // namespace editor
