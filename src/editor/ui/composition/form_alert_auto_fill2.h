#pragma once

#include "editor/ui/composition/composition_tip.h"

class QLabel;

namespace editor {

// The tip that the picker's photos can be enlarged and turned before they are chosen.
class TFormAlertAutoFill2 : public TCompositionTip {
  Q_OBJECT

 public:
  static constexpr const char* kText =
      "Antes de seleccionar tus fotografías, tienes la posibilidad de verlas con más detalle "
      "mediante la función de “zoom” o de girarlas para que queden en su posición correcta "
      "(vertical o apaisada)";

  TFormAlertAutoFill2();
  // Made on the first call; lives until the program ends.
  static TFormAlertAutoFill2& GetInstance();

  QLabel* Label1;
};

}  // namespace editor
