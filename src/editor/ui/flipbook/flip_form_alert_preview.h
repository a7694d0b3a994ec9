#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace foundation {
class TJvXPButton;
class TLinkedTranslator;
}  // namespace foundation

namespace editor {

// The tip that the preview's pictures are of reduced quality, with "No volver a mostrar
// advertencia" for the rest of the run.
class TFormAlertPreview : public QDialog {
  Q_OBJECT

 public:
  TFormAlertPreview();
  // Made on the first call; lives until the program ends.
  static TFormAlertPreview& GetInstance();

  // Not ticked away in this run and the informational alerts switched on.
  bool WantsToShow() const;

  QTabWidget* AdvOfficePager1;
  QWidget* AdvOfficePage1;
  QLabel* Label1;
  foundation::TJvXPButton* btnAceptar;
  QCheckBox* chkNoMostrar;
  foundation::TLinkedTranslator* siLangLinked1;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace editor
