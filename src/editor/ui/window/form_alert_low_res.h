#pragma once

#include <QDialog>

#include "editor/properties/low_resolution_alert.h"

class QCheckBox;
class QLabel;
class QTabWidget;

namespace foundation {
class TJvXPButton;
class TLinkedTranslator;
class TTitlebar;
}  // namespace foundation

namespace editor {

// "Atención...": the photo has too few pixels for good print quality at its size, with the
// legend of the amber and red marks. Modal; "No volver a mostrar" lasts for the run.
class TFormAlertLowRes : public QDialog, public ILowResolutionAlert {
  Q_OBJECT

 public:
  static constexpr int kShownHeight = 415;

  TFormAlertLowRes();
  // Made on the first call; lives until the program ends.
  static TFormAlertLowRes& GetInstance();

  // Shows the alert modally, kShownHeight pixels high, and sets the shown flag; when ticked away
  // or with the alerts switched off, clears the flag and gives QDialog::Accepted at once. While
  // on screen already it gives QDialog::Rejected at once.
  int ShowModal();

  bool Shown() const override { return FShown; }
  void SetShown(bool shown) override { FShown = shown; }

  QTabWidget* AdvOfficePager1;
  QWidget* AdvOfficePage1;
  QLabel* Label1;
  QLabel *imaJusta, *Label2, *imaBaja, *Label3;
  foundation::TJvXPButton* btnAceptar;
  QCheckBox* mostrarAdverntencia;
  foundation::TTitlebar* Titlebar1;
  foundation::TLinkedTranslator* siLangLinked1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLayout* Legend();

  bool FShown = false;
};

}  // namespace editor
