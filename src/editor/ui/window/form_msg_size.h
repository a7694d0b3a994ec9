#pragma once

#include <QDialog>

#include "editor/properties/text_size_advice.h"

class QCheckBox;
class QLabel;
class QTabWidget;

namespace foundation {
class TJvXPButton;
class TTitlebar;
}  // namespace foundation

namespace editor {

// "Atención...": the point sizes advised for captions, highlights and titles, shown without
// blocking. Spanish in every language; "No volver a mostrar" lasts for the run.
class TFormMsgSize : public QDialog, public ITextSizeAdvice {
  Q_OBJECT

 public:
  TFormMsgSize();
  // Made on the first call; lives until the program ends.
  static TFormMsgSize& GetInstance();

  void ShowAdvice() override;

  QTabWidget* AdvOfficePager1;
  QWidget* AdvOfficePage1;
  QLabel* Label1;
  foundation::TJvXPButton* btnAceptar;
  QCheckBox* mostrarAdverntencia;
  foundation::TTitlebar* Titlebar1;
};

}  // namespace editor
