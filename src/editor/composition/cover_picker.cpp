/*
 * Keeps a cover photo's file, rotation and preview in step with the frame that shows it. Choosing
 * or turning updates the stored state, then the frame if there is one, and finally calls OnChange;
 * Setup changes state and frame without that call.
 */
#include "editor/composition/cover_picker.h"

#include "album/shapes/bitmap_shape.h"
#include "editor/composition/frame_turns.h"
#include "editor/composition/loading_scope.h"
#include "editor/composition/photo_box_painter.h"
#include "editor/composition/tile_photo.h"
#include "foundation/images/image_files.h"

namespace editor {

void TCoverPicker::Setup(album::TBitmapShape* frame, int index, const std::string& file,
                         int rotation, std::unique_ptr<platform::TBitmap32> preview) {
  FFrame = frame;
  FIndex = index;
  FFile = file;
  FRotation = rotation;
  FPreview = std::move(preview);
  // Without a frame or file only the state is stored; a given frame keeps the picture it has.
  if (!FFrame || FFile.empty()) return;
  const TLoadingScope loading(FDocument);
  TFrameTurns::Load(FDocument, *FFrame, FFile, FRotation);
}

void TCoverPicker::Choose(const std::string& file) {
  FFile = file;
  bool readable = false;
  FPreview = foundation::LoadPreviewBitmap32(file, readable);
  FRotation = 0;
  if (FFrame) {
    const TLoadingScope loading(FDocument);
    TFrameTurns::Load(FDocument, *FFrame, FFile, 0);
  }
  // The loading scope has closed by now, so the listener sees the document's flag restored.
  Changed();
}

void TCoverPicker::RotateRight() {
  Turn(TFrameTurns::kStepRight, 90, TTilePhoto::TurnedRight(FRotation));
}

void TCoverPicker::RotateLeft() {
  Turn(TFrameTurns::kStepLeft, 270, TTilePhoto::TurnedLeft(FRotation));
}

// The step and degrees describe this one turn, applied on top of earlier ones, while rotation is
// the resulting total. A left turn is 270 degrees for the preview.
void TCoverPicker::Turn(int step, int degrees, int rotation) {
  FRotation = rotation;
  if (FPreview) TPhotoBoxPainter::Turn(*FPreview, degrees);
  if (FFrame) {
    const TLoadingScope loading(FDocument);
    FFrame->RotateStep(step);
  }
  Changed();
}

std::unique_ptr<platform::TBitmap32> TCoverPicker::CopyPreview() const {
  if (!FPreview) return nullptr;
  auto copy = std::make_unique<platform::TBitmap32>();
  copy->Assign(*FPreview);
  return copy;
}

void TCoverPicker::Changed() {
  if (OnChange) OnChange();
}

}  // namespace editor
