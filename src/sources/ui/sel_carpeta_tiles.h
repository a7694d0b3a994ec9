#pragma once

#include <QWidget>

namespace sources {

class TFrmSelectCarpeta;

// The folder picker's tiles, each drawn where the picker places it: a silver tile, its
// picture's box and the file name under it.
class TSelCarpetaTiles : public QWidget {
  Q_OBJECT

 public:
  TSelCarpetaTiles(TFrmSelectCarpeta& picker, QWidget* parent);
  // The tiles changed: the widget takes the height of their rows.
  void Relayout(int boxWidth);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TFrmSelectCarpeta& FPicker;
};

}  // namespace sources
