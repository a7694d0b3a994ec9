#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap32.h"

namespace album {
class TBitmapShape;
class TDocument;
}  // namespace album

namespace editor {

// The choice of a photo for one photo frame of the cover: the file, its quarter turn and its
// preview; every change goes into the frame at once, with the document loading.
class TCoverPicker {
 public:
  static constexpr const char* kCaption = "Imagen ";
  static constexpr int kPreviewSide = 450;

  explicit TCoverPicker(album::TDocument& document) : FDocument(document) {}

  // Stands for the frame, numbered index + 1; the file (empty for none) goes into the frame
  // with its rotation, the preview is kept as it is given (nullptr for none).
  void Setup(album::TBitmapShape* frame, int index, const std::string& file, int rotation,
             std::unique_ptr<platform::TBitmap32> preview);
  // "Seleccionar": the file, unturned, in the frame with its largest centred crop.
  void Choose(const std::string& file);
  // "Rotar a la derecha" / "Rotar a la izquierda": the preview and the frame's photo turn too.
  void RotateRight();
  void RotateLeft();

  std::string Caption() const { return kCaption + std::to_string(FIndex + 1); }
  int Index() const { return FIndex; }
  bool RotateEnabled() const { return !FFile.empty(); }
  album::TBitmapShape* Frame() const { return FFrame; }
  const std::string& File() const { return FFile; }
  int Rotation() const { return FRotation; }
  // nullptr while no photo is chosen.
  const platform::TBitmap32* Preview() const { return FPreview.get(); }
  // A copy for the picker that replaces this one.
  std::unique_ptr<platform::TBitmap32> CopyPreview() const;

  // After each choice and turn (the wizard refreshes its cover preview).
  std::function<void()> OnChange;

 private:
  void Turn(int step, int degrees, int rotation);
  void Changed();

  album::TDocument& FDocument;
  album::TBitmapShape* FFrame = nullptr;
  int FIndex = 0;
  std::string FFile;
  int FRotation = 0;
  std::unique_ptr<platform::TBitmap32> FPreview;
};

}  // namespace editor
