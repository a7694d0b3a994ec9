/*
 * Supplies the margin advice to the shared alert layout and adds a translator. ShowAlert goes
 * through the base's rule, and showEvent updates the language whenever the dialog is about to
 * appear.
 */
#include "foundation/ui/frm_alert_marges.h"

#include "foundation/ui/linked_translator.h"
#include "platform/unhandled.h"

namespace foundation {

// The base constructor runs first, so the label and buttons exist when the translator receives the
// dialog.
TFrmAlertMarges::TFrmAlertMarges()
    : TAlertDialog("FrmAlertMarges", {562, 390}, "BOk",
                   QStringLiteral("No es aconsejable colocar textos o detalles importantes fuera "
                                  "de las zonas marcadas con líneas discontinuas ya que es "
                                  "posible que queden recortadas  al encuadernar."),
                   "alert2.jpg"),
      siLangLinked1(new TLinkedTranslator(*this, "TFrmAlertMarges")) {}

TFrmAlertMarges& TFrmAlertMarges::GetInstance() {
  static TFrmAlertMarges* alert = new TFrmAlertMarges;
  return *alert;
}

int TFrmAlertMarges::ShowAlert() { return ShowAlertModal(416); }

void TFrmAlertMarges::showEvent(QShowEvent* event) {
  // Qt does not support exceptions leaving an event handler; the guard catches a failed
  // translation, and the dialog still shows.
  platform::RunGuarded("TFrmAlertMarges.FormShow", [&] { siLangLinked1->FollowUserLanguage(); });
  TAlertDialog::showEvent(event);
}

}  // namespace foundation
