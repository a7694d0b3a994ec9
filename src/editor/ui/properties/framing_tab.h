#pragma once

#include <QWidget>

#include "editor/properties/photo_framing.h"

class QPushButton;

namespace editor {

struct TPropertyLayout;

// The "Encuadre" tab: turns, mirrors, the zoom reset, "Ajustar a la foto", and the zoom
// buttons and framing arrows that repeat while held.
class TFramingTab : public QWidget {
  Q_OBJECT

 public:
  TFramingTab(TPropertyFrameModel& model, QWidget* parent);

  // Which buttons the loaded shape allows.
  void ShowLayout(const TPropertyLayout& layout);
  void SetFitToPhotoEnabled(bool enabled);
  TPhotoFraming& Framing() { return FFraming; }

 private:
  QPushButton* Button(const char* name, const char* hint);
  QPushButton* CommandButton(const char* name, const char* hint, void (TPhotoFraming::*command)());
  QPushButton* HeldButton(const char* name, const char* hint, TFramingStep step);

  TPhotoFraming FFraming;
  QPushButton *btnRotEsq, *btnRotaDre, *btnResetZoom, *btnMirror, *btnFlip, *BArea2Foto;
  QPushButton *btnZoomin, *btnZoomOut, *BtnDitL, *BtnDitR, *BtnDitT, *BtnDitB;
};

}  // namespace editor
