/*
 * Supplies the fold advice and its picture to the shared alert layout and shows it by the base's
 * rule.
 */
#include "foundation/ui/form_alert_plec.h"

namespace foundation {

TFormAlertPlec::TFormAlertPlec()
    : TAlertDialog("FormAlertPlec", {559, 397}, "Bok",
                   QStringLiteral("No es aconsejable colocar textos o detalles importantes en el "
                                  "pliegue interior de los libros ya que  éstos pueden quedar "
                                  "parcialmente ocultos por efecto de la encuadernación."),
                   "alert1.jpg") {}

TFormAlertPlec& TFormAlertPlec::GetInstance() {
  // Never deleted, so its widgets are not destroyed among the statics at exit, when QApplication
  // may already be gone.
  static TFormAlertPlec* alert = new TFormAlertPlec;
  return *alert;
}

int TFormAlertPlec::ShowModal() { return ShowAlertModal(431); }

}  // namespace foundation
