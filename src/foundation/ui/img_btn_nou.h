#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <functional>

namespace foundation {

// The mouse message that the picture button's events receive.
struct TMouseMessage {
  QPoint Pos;
  Qt::MouseButton Button = Qt::NoButton;
};
using TOnMouseEvent = std::function<void(TMouseMessage& msg)>;

// A button made of pictures: normal (Pic), pressed (PicDown), hover (picOver) and disabled
// (picDisabled). A press released outside the button does not click.
class TImgBtnNou : public QLabel {
  Q_OBJECT

 public:
  explicit TImgBtnNou(QWidget* owner = nullptr);

  const QPixmap& Pic() const { return FPic; }
  const QPixmap& PicDown() const { return FPicDown; }
  const QPixmap& picOver() const { return FPicOver; }
  const QPixmap& picDisabled() const { return FPicDisabled; }
  void SetPic(const QPixmap& picture);
  void SetPicDown(const QPixmap& picture);
  void SetpicOver(const QPixmap& picture);
  void SetpicDisabled(const QPixmap& picture);

  // False after construction; forms set it.
  bool enabled() const { return FEnabled; }
  virtual void Setenabled(bool value);

  // On (the default): the button takes the size of the picture shown. Off: the picture is
  // stretched over the button.
  void SetAutoSize(bool value);

  void ShowPic();
  virtual void DoClick();

  std::function<void()> OnClick;
  TOnMouseEvent OnMouseEnter;
  TOnMouseEvent OnMouseLeave;
  TOnMouseEvent OnMouseMove;  // published, not fired
  TOnMouseEvent OnMouseDown;
  TOnMouseEvent OnMouseUp;

  // The picture on screen.
  QPixmap Shown() const { return pixmap(); }

 protected:
  // The pictures shown at rest and under the pointer; a derived button may swap them.
  virtual const QPixmap& NormalPicture() const { return FPic; }
  virtual const QPixmap& HoverPicture() const { return FPicOver; }
  void UpdatePicture();
  void ShowPicture(const QPixmap& picture);

  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SetHover(bool hover, QPoint pos);
  static void Fire(const TOnMouseEvent& event, QPoint pos, Qt::MouseButton button);

  QPixmap FPic, FPicDown, FPicOver, FPicDisabled;
  bool FEnabled = false;
  bool FHover = false;
  bool FPressed = false;
  bool FAutoSize = true;
};

}  // namespace foundation
