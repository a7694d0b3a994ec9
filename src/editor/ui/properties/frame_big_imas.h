#pragma once

#include <QWidget>
#include <memory>

#include "editor/retouch/retouch_frame_model.h"

class QMouseEvent;
class QPushButton;
class QTabWidget;

namespace album {
class TBitmapShape;
}

namespace editor {

class TCropperView;

// The retouch frame: the page "Editor" (`PIma`) with the zoomed photo in its paint box `ima`
// and the open selection, and the page "Opciones" with the retouch and zoom buttons. The
// selection's panel `PApplyCancel` lies over "Nuevo retoque" and "Restaurar imagen" while it
// shows. Its decisions are the model's.
class TFrameBigImas : public QWidget, private IRetouchFrameView {
  Q_OBJECT

 public:
  explicit TFrameBigImas(QWidget* owner = nullptr);
  ~TFrameBigImas() override;

  void LoadShape(album::TBitmapShape& shape);
  bool Finish(album::TBitmapShape& shape) { return FModel.Finish(shape); }
  void DiscardSelection() { FModel.DiscardSelection(); }
  TRetouchFrameModel& Model() { return FModel; }

  void BredShowClick() { FModel.NewRetouch(); }
  void BresetEffectsClick();
  void BIncZoomClick();
  void BDecZoomClick();
  void BResetZoomClick();
  void BokClick() { FModel.AcceptSelection(); }
  void BCancelClick() { FModel.CancelSelection(); }
  void ImaMouseDown(const QMouseEvent& event);
  void ImaMouseMove(const QMouseEvent& event);

  QTabWidget* PEditor;
  QWidget* PIma;
  QWidget* ima;
  QTabWidget* POpciones;
  QPushButton *BredShow, *BresetEffects, *BIncZoom, *BDecZoom, *BResetZoom;
  QWidget* PApplyCancel;
  QPushButton *Bok, *BCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // A zoom button's work under the hourglass; nothing while it already shows.
  void Zoom(void (TRetouchFrameModel::*step)());

  // IRetouchFrameView
  void RepaintView() override;
  void ShowSelectionPanel(bool visible) override;
  void ShowSelection(TCropper* selection) override;
  void ShowNotice(const std::string& text) override;

  TRetouchFrameModel FModel{*this};
  std::unique_ptr<TCropperView> FSelection;
};

}  // namespace editor
