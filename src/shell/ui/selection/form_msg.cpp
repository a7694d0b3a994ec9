/*
 * Builds a modal notice with a tick box and decides at each request whether to show it. One shared
 * instance holds the tick, so it counts for later requests too.
 */
#include "shell/ui/selection/form_msg.h"

#include <QBoxLayout>
#include <QCheckBox>

#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/named_control.h"

namespace shell {

TFormMsg::TFormMsg()
    : TShellNotice("TFormMsg", QStringLiteral("Información"),
                   QStringLiteral("Se va a descargar de nuestra web la \r\nplantilla del producto "
                                  "seleccionado. \r\n\r\nEsta operación sólo se ejecuta la "
                                  "primera  \r\nvez que se elige un producto. \r\n\r\nDicha "
                                  "plantilla permanecerá  disponible \r\nen el disco duro de  su "
                                  "ordenador \r\npara posteriores ocasiones\r\n"),
                   false),
      NoMostrar(foundation::NamedControl(new QCheckBox(QStringLiteral("No volver a mostrar")),
                                         "NoMostrar")) {
  setWindowTitle(QStringLiteral("Atención..."));
  PageLayout()->addWidget(NoMostrar);
}

// Both skips return kOk, so a caller goes on as if the user had accepted the notice.
int TFormMsg::ShowModal() {
  resize(width(), kHeight);
  if (NoMostrar->isChecked()) return kOk;
  if (!foundation::TDirsAndFilesConfig::GetInstance().GetAlertsEnabled()) return kOk;
  return TShellNotice::ShowModal(kHeight);
}

// Created at the first call and never deleted, so the tick lasts until the program ends.
TFormMsg& TFormMsg::GetInstance() {
  static auto* notice = new TFormMsg;
  return *notice;
}

}  // namespace shell
