#pragma once

#include <optional>

#include "editor/properties/frame_caption.h"
#include "editor/properties/property_frame_model.h"

namespace editor {

// What the position lock leaves the user to change.
struct TLockEnables {
  bool LeftTop = false, Size = false, Angle = false;
  // Set for picture shapes only.
  std::optional<bool> FitToPhoto;
  bool operator==(const TLockEnables&) const = default;
};

// The "Posición" and "Eliminar" tabs' commands on the edited shape: typed position, size and
// angle, the position lock, one step back or forward in the page's order, and emptying or
// deleting. Each does nothing without an edited shape.
class TShapeArrangement {
 public:
  static constexpr int kMinSide = 5;  // millimetres

  explicit TShapeArrangement(TPropertyFrameModel& frame) : FFrame(frame) {}
  void SetCaptionText(TCaptionText text) { FCaptionText = std::move(text); }

  // Each applies the value kept in range (left and top at least 0, sides at least kMinSide)
  // through the shape's setter, which journals it, and returns the value applied.
  int SetLeft(int value);
  int SetTop(int value);
  int SetWidth(int value);
  int SetHeight(int value);
  // Turns the shape about its centre; its new bounds, or nothing when the angle is unchanged.
  std::optional<TShapePosition> SetAngle(int degrees);

  // "Bloquear posición"; what stays enabled, or nothing when the frame was emptied.
  std::optional<TLockEnables> Lock(bool locked);
  // "Enviar atrás": never below the third place from the back.
  void SendBackward();
  // "Traer adelante".
  void BringForward();
  // "Eliminar": a decorative frame goes first, then the picture, then the shape itself.
  void Delete();

 private:
  template <class Apply>
  int ApplyGeometry(int value, int minimum, Apply apply);
  bool CoverAlbum() const;
  std::string Caption(const TFrameCaption& caption) const { return FCaptionText(caption); }
  TLockEnables LockShape(engine::TdtpShape& shape, bool locked);
  void DeleteBitmap(album::TBitmapShape& bitmap, bool coverAlbum);
  bool Empties(const album::TBitmapShape& bitmap, bool coverAlbum) const;
  void Empty(album::TBitmapShape& bitmap);
  void RemoveEdited(engine::TdtpShape& shape, const TFrameCaption& caption);

  TPropertyFrameModel& FFrame;
  TCaptionText FCaptionText = SpanishCaption;
};

}  // namespace editor
