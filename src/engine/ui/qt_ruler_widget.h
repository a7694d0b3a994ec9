#pragma once

#include <QWidget>

#include "engine/document/rs_base_ruler.h"
#include "engine/ui/qt_ruler_text_painter.h"
#include "platform/bitmap32.h"

namespace engine {

// Shows a ruler or ruler corner (not owned) and keeps its size with the widget's.
class TQtRulerWidget : public QWidget {
  Q_OBJECT

 public:
  TQtRulerWidget(TRsBaseRuler& ruler, QWidget* parent);
  ~TQtRulerWidget() override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TRsBaseRuler& FRuler;
  TQtRulerTextPainter FTextPainter;
  platform::TBitmap32 FBitmap;
};

}  // namespace engine
