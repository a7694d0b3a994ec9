/*
 * Ties a widget to a ruler: the ruler measures and draws text through the widget's painter and
 * asks for repaints through a callback, while resizes go back to the ruler.
 */
#include "engine/ui/qt_ruler_widget.h"

#include <QPainter>
#include <utility>

#include "platform/ui/bitmap32_image.h"
#include "platform/unhandled.h"

namespace engine {

TQtRulerWidget::TQtRulerWidget(TRsBaseRuler& ruler, QWidget* parent)
    : QWidget(parent), FRuler(ruler) {
  FRuler.SetTextPainter(&FTextPainter);
  FRuler.OnInvalidate = [this] { update(); };
  resize(FRuler.Width(), FRuler.Height());
}

TQtRulerWidget::~TQtRulerWidget() {
  // The callback holds this widget and the text painter is its member, so both are withdrawn
  // before they die; the ruler must still exist here.
  FRuler.OnInvalidate = nullptr;
  FRuler.SetTextPainter(nullptr);
}

void TQtRulerWidget::resizeEvent(QResizeEvent* /*event*/) { FRuler.SetSize(width(), height()); }

void TQtRulerWidget::paintEvent(QPaintEvent* /*event*/) {
  platform::RunGuarded("ruler paint", [this] {
    FRuler.Paint(FBitmap);
    QPainter painter(this);
    painter.drawImage(0, 0, platform::Bitmap32AsQImage(std::as_const(FBitmap)));
  });
}

}  // namespace engine
