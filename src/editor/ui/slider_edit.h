#pragma once

#include <QWidget>

class QSlider;
class QSpinBox;

namespace editor {

// A slider with the edit box that shows its value and takes a typed one (applied on Enter or
// when the box is left), the unit after the number. The slider keeps the object name the
// commands find it by; its box is named after it with "Edit". A value written into the slider
// with its signals blocked shows in the box too, and changes nothing else; the box is enabled
// with the slider.
class TSliderEdit : public QWidget {
  Q_OBJECT

 public:
  TSliderEdit(const char* name, int minimum, int maximum, const QString& unit, QWidget* owner);

  QSlider* Slider() const { return FSlider; }
  QSpinBox* Edit() const { return FEdit; }

 private:
  // The box shows the slider's value, range and enabled state.
  void Follow();

  QSpinBox* FEdit;
  QSlider* FSlider = nullptr;
};

}  // namespace editor
