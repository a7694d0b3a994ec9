/*
 * Joins a slider and a spin box so that both show one value. The slider holds the state: its
 * changes call Follow, which copies value, range and enabled state to the box, while a number
 * entered in the box is written to the slider.
 */
#include "editor/ui/slider_edit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <functional>

namespace editor {
namespace {

// Tells every change of its value, range or enabled state, also one made with its signals
// blocked.
class TReportingSlider : public QSlider {
 public:
  TReportingSlider(std::function<void()> changed, QWidget* owner)
      : QSlider(Qt::Horizontal, owner), FChanged(std::move(changed)) {}

 protected:
  // Qt calls this virtual method even while the slider's signals are blocked, which a connection
  // to valueChanged would miss.
  void sliderChange(SliderChange change) override {
    QSlider::sliderChange(change);
    if (change == SliderValueChange || change == SliderRangeChange) FChanged();
  }
  void changeEvent(QEvent* event) override {
    QSlider::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) FChanged();
  }

 private:
  std::function<void()> FChanged;
};

}  // namespace

TSliderEdit::TSliderEdit(const char* name, int minimum, int maximum, const QString& unit,
                         QWidget* owner)
    : QWidget(owner), FEdit(new QSpinBox(this)) {
  FSlider = new TReportingSlider([this] { Follow(); }, this);
  FSlider->setObjectName(QString::fromLatin1(name));
  FEdit->setObjectName(QString::fromLatin1(name) + QStringLiteral("Edit"));
  // While 150 is being typed, the box does not send 1 and 15 to the slider.
  FEdit->setKeyboardTracking(false);
  if (!unit.isEmpty()) FEdit->setSuffix(QStringLiteral(" ") + unit);
  FSlider->setRange(minimum, maximum);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(FSlider, 1);
  row->addWidget(FEdit);
  connect(FEdit, &QSpinBox::valueChanged, FSlider, &QSlider::setValue);
}

void TSliderEdit::Follow() {
  if (!FSlider) return;
  // Without the blocker, each copied value would be sent back to the slider.
  const QSignalBlocker blocker(FEdit);
  // The range goes first because setValue clamps: with the box still at its default 0 to 99, a
  // value of 150 would become 99.
  FEdit->setRange(FSlider->minimum(), FSlider->maximum());
  FEdit->setValue(FSlider->value());
  FEdit->setEnabled(FSlider->isEnabled());
}

}  // namespace editor
