/*
 * Fills the shared tip window with a single wrapped text.
 */
#include "editor/ui/composition/form_alert_auto_fill2.h"

#include <QLabel>
#include <QVBoxLayout>

#include "foundation/ui/named_control.h"

namespace editor {

TFormAlertAutoFill2::TFormAlertAutoFill2()
    : TCompositionTip("FormAlertAutoFill2", "TFormAlertAutoFill2") {
  Label1 = foundation::NamedControl(new QLabel(QString::fromUtf8(kText), AdvOfficePage1), "Label1");
  Label1->setWordWrap(true);
  Texts().addWidget(Label1);
}

// Kept as a pointer that is never deleted, so no widget is destroyed after the application has
// gone.
TFormAlertAutoFill2& TFormAlertAutoFill2::GetInstance() {
  static TFormAlertAutoFill2* alert = new TFormAlertAutoFill2;
  return *alert;
}

}  // namespace editor
