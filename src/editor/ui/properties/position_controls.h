#pragma once

#include <QObject>
#include <functional>

#include "editor/properties/shape_arrangement.h"

class QCheckBox;
class QPushButton;
class QSlider;
class QSpinBox;

namespace editor {

class TSpinEditTyping;

// The "Posición" tab's editors: typed position and size, the angle, the lock and the two
// stacking buttons, each applied to the edited shape through the arrangement.
class TPositionControls : public QObject {
  Q_OBJECT

 public:
  struct TControls {
    QSpinBox *Left, *Top, *Width, *Height;
    QSlider* Angle;
    QCheckBox* Lock;
    QPushButton *SendToBack, *BringToFront;
  };

  TPositionControls(TShapeArrangement& arrangement, const TControls& controls, QObject* parent);

  // The lock changed whether "Ajustar a la foto" applies.
  std::function<void(bool enabled)> OnFitToPhotoEnabled;

 private:
  // Applies a typed value and gives the value applied.
  using TSetter = std::function<int(int)>;
  void Connect(QSpinBox* edit, TSetter set);
  void AngleChanged(int degrees);
  void LockClicked(bool locked);
  // A spin button held behind the fold alert stops repeating.
  static void ReleaseBehindFoldAlert(QWidget& edit);

  TShapeArrangement& FArrangement;
  TControls FControls;
};

}  // namespace editor
