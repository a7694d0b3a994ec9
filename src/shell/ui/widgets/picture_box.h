#pragma once

#include <QImage>
#include <QWidget>

namespace shell {

// A paint box that shows one picture fitted into it (TPictureFit), smoothly resampled.
class TPictureBox : public QWidget {
  Q_OBJECT

 public:
  explicit TPictureBox(QWidget* owner = nullptr) : QWidget(owner) {}

  void SetPicture(QImage picture);
  const QImage& Picture() const { return FPicture; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage FPicture;
};

}  // namespace shell
