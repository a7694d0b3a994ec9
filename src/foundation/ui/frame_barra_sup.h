#pragma once

#include <QFrame>
#include <functional>

class QLabel;

namespace foundation {

class TImgBtnNou;
class TJvXPButton;

// The custom title bar that main windows embed at their top instead of the system caption:
// the title, the bar picture, the minimise and close picture buttons and the Chat button
// (shown for the "QUIRN" edition only).
class TFrameBarraSup : public QFrame {
  Q_OBJECT

 public:
  // A missing picture file leaves that picture empty; the frame still opens.
  explicit TFrameBarraSup(QWidget* owner = nullptr);

  QFrame* JvXPContainer1;
  TImgBtnNou* btnClose;
  QWidget* spSkinPanel1;
  TImgBtnNou* btnMin;
  QLabel* titol;
  QLabel* Version;
  TImgBtnNou* Barra;
  TJvXPButton* BChat;

  // The form that the close button closes; the form embedding the frame sets it.
  QWidget* OwnerForm = nullptr;
  // Asked before closing; setting cancel keeps the form open.
  std::function<void(QObject* sender, bool& cancel)> OnCloseQuery;

  void btnCloseClick();
  // Minimises the application's main window, whatever window holds the frame.
  void btnMinClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // A title left empty shows the owner form's caption, as a system caption would.
  void showEvent(QShowEvent* event) override;
};

}  // namespace foundation
