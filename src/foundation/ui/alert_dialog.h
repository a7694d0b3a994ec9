#pragma once

#include <QDialog>
#include <QSize>
#include <string_view>

class QCheckBox;
class QLabel;
class QTabWidget;

namespace foundation {

class TJvXPButton;
class TTitlebar;

// The layout and the show rule that the fold and margin alerts share: the advice over a
// picture, "Aceptar" and the "No volver a mostrar" box of this run.
class TAlertDialog : public QDialog {
  Q_OBJECT

 public:
  QTabWidget* AdvOfficePager1;
  QWidget* AdvOfficePage1;
  QLabel* Label3;
  TJvXPButton* OkButton;
  QCheckBox* mostrarAdverntencia;
  TTitlebar* Titlebar1;
  QLabel* ima;

 protected:
  // okName: the button's object name; picture: the file under "../recursos/maquetador/".
  TAlertDialog(const char* objectName, QSize clientSize, const char* okName, const QString& advice,
               std::string_view picture);

  // Returns at once (without a result) when the dialog is on screen; OK without showing when
  // "No volver a mostrar" was ticked in this run or the alerts are switched off; else the result
  // of showing it modally, height pixels high.
  int ShowAlertModal(int height);
};

}  // namespace foundation
