#pragma once

#include <memory>
#include <string>

#include "album/effects/red_eye_effect.h"
#include "editor/retouch/cropper.h"
#include "editor/retouch/retouch_geometry.h"
#include "editor/retouch/retouch_picture.h"

namespace album {
class TBitmapShape;
}

namespace editor {

// The retouch frame's controls as its model drives them.
class IRetouchFrameView {
 public:
  virtual ~IRetouchFrameView() = default;
  // The paint box moved or its picture changed: place it and paint it again.
  virtual void RepaintView() = 0;
  // The panel with the open selection's "Aceptar" and "Cancelar".
  virtual void ShowSelectionPanel(bool visible) = 0;
  // The open selection's controls; nullptr once it is closed, before it goes.
  virtual void ShowSelection(TCropper* selection) = 0;
  // An information box with an OK button.
  virtual void ShowNotice(const std::string& text) = 0;
};

// The red-eye retouch of one photo: the list of corrected areas edited on an enlarged view,
// each correction seen at once, the open selection's too. It is idle or selecting (one
// selection open); zoom and pan work in both. Nothing reaches the photo before Finish.
class TRetouchFrameModel {
 public:
  static constexpr const char* kNotModified = "La imagen todavía no ha sido modificada";
  static constexpr const char* kSelectionOpen =
      "Acepte o cancele el retoque actual antes de finalizar";

  explicit TRetouchFrameModel(IRetouchFrameView& view) : FView(view) {}
  TRetouchFrameModel(const TRetouchFrameModel&) = delete;
  TRetouchFrameModel& operator=(const TRetouchFrameModel&) = delete;

  // The editor page's size; a new one fits the photo again.
  void SetPageSize(int width, int height);
  // Starts from the frame's stored areas (none when it lacks the red-eye effect) and its
  // decoded photo, fitted.
  void LoadShape(album::TBitmapShape& shape);
  // Writes the areas into the frame, which gets the red-eye effect when it has none; false,
  // with the notice, while a selection is open.
  bool Finish(album::TBitmapShape& shape);
  void DiscardSelection();

  // "Nuevo retoque", the panel's "Aceptar" and "Cancelar", "Restaurar imagen".
  void NewRetouch();
  void AcceptSelection();
  void CancelSelection();
  void Restore();
  // "Aumentar zoom", "Reducir zoom", "Reset zoom".
  void ZoomIn();
  void ZoomOut();
  void ResetZoom();

  // The paint box's input, in its own pixels: a left press and a drag pan the photo.
  void ImaMouseDown(engine::TMouseButton button, int x, int y);
  void ImaMouseMove(engine::TShiftState shift, int x, int y);

  const album::TRedEyeList& Areas() const { return FAreas; }
  TCropper* Selection() const { return FSelection.get(); }
  const TRetouchGeometry& Geometry() const { return FGeometry; }
  // What the page shows of the zoomed photo, at Geometry().Visible().
  const platform::TBitmap32& View() const { return FViewBitmap; }
  const TRetouchPicture& Picture() const { return FPicture; }

 private:
  void Render();
  void Update();
  void CloseSelection();
  void SelectionMouseDown(engine::TMouseButton button, int x, int y);
  void SelectionMouseMove(engine::TShiftState shift, int x, int y);

  IRetouchFrameView& FView;
  TRetouchGeometry FGeometry;
  TRetouchPicture FPicture;
  platform::TBitmap32 FViewBitmap;
  album::TRedEyeList FAreas;
  std::unique_ptr<TCropper> FSelection;
  // The last left press on the paint box or the selection's body, in that control's pixels.
  platform::TPoint FPress;
};

}  // namespace editor
