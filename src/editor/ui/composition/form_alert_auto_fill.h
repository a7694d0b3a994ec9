#pragma once

#include "editor/ui/composition/composition_tip.h"

class QLabel;

namespace editor {

// The tip that a chosen photo can be marked featured with its star.
class TFormAlertAutoFill : public TCompositionTip {
  Q_OBJECT

 public:
  static constexpr const char* kStarText =
      "Recuerda que puedes marcar como “foto destacada” cualquiera de las fotos que hayas "
      "seleccionado pulsando sobre la estrellita que aparece en la esquina inferior izquierda "
      "de su miniatura.";
  static constexpr const char* kLargestText =
      "Al marcar una foto como destacada, ésta se colocará en el mayor tamaño posible.";

  TFormAlertAutoFill();
  // Made on the first call; lives until the program ends.
  static TFormAlertAutoFill& GetInstance();

  // The two stars beside the texts (the featured and the plain one).
  void SetStars(const QPixmap& featured, const QPixmap& notFeatured);

  QLabel* Label1;
  QLabel* Label2;
  QLabel* ImaDestaca;
  QLabel* ImaNoDestaca;
};

}  // namespace editor
