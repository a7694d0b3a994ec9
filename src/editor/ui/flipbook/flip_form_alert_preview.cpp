/*
 * Builds the notice about the preview's picture quality: one tab with the text, an accept button
 * and a tick box that silences it. GetInstance hands out one shared dialog, and WantsToShow tells
 * a caller whether to run it, from the tick box and the program's alert setting together. The tick
 * is held by the check box alone, so callers must share that one dialog for it to count.
 */
#include "editor/ui/flipbook/flip_form_alert_preview.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"

namespace editor {

TFormAlertPreview::TFormAlertPreview() {
  setObjectName(QStringLiteral("FormAlertPreview"));
  setWindowTitle(QStringLiteral("Advertencia"));
  resize(480, 260);
  AdvOfficePager1 = foundation::NamedControl(new QTabWidget(this), "AdvOfficePager1");
  AdvOfficePage1 = foundation::NamedControl(new QWidget, "AdvOfficePage1");
  AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Información"));
  Label1 = foundation::NamedControl(
      new QLabel(QStringLiteral("Para obtener una mayor agilidad durante la visualización, las "
                                "imágenes que  se representan en esta vista preliminar se "
                                "muestran en una calidad inferior a la que se obtendrá realmente "
                                "tras su impresión.\n\nSolamente se obtendrá una impresión "
                                "deficiente de aquellas imágenes que muestren la señal de alerta "
                                "de resolución insuficiente"),
                 AdvOfficePage1),
      "Label1");
  Label1->setWordWrap(true);
  btnAceptar = foundation::NamedControl(new foundation::TJvXPButton(AdvOfficePage1), "btnAceptar");
  btnAceptar->setText(QStringLiteral("Aceptar"));
  btnAceptar->setFixedSize(129, 32);
  chkNoMostrar = foundation::NamedControl(
      new QCheckBox(QStringLiteral("No volver a mostrar advertencia"), AdvOfficePage1),
      "chkNoMostrar");
  auto* page = new QVBoxLayout(AdvOfficePage1);
  page->addWidget(Label1, 1);
  page->addWidget(btnAceptar, 0, Qt::AlignHCenter);
  page->addWidget(chkNoMostrar);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(AdvOfficePager1);
  // Accepting hides the dialog without destroying it, which is what preserves the tick for the
  // next WantsToShow.
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  siLangLinked1 = new foundation::TLinkedTranslator(*this, "TFormAlertPreview");
  foundation::TSkinDataLoader::ApplySkin(*this);
}

// Held by a pointer that is not deleted, so that no widget destructor runs among the static ones,
// when the QApplication may already be gone.
TFormAlertPreview& TFormAlertPreview::GetInstance() {
  static TFormAlertPreview* alert = new TFormAlertPreview;
  return *alert;
}

// The setting is asked for on each call and not remembered here.
bool TFormAlertPreview::WantsToShow() const {
  return !chkNoMostrar->isChecked() &&
         foundation::TDirsAndFilesConfig::GetInstance().GetAlertsEnabled();
}

void TFormAlertPreview::showEvent(QShowEvent* event) {
  // Done at each showing and not just in the constructor, because the shared dialog may outlive a
  // change of the user's language.
  platform::RunGuarded("TFormAlertPreview.FormShow",
                       [this] { siLangLinked1->FollowUserLanguage(); });
  QDialog::showEvent(event);
}

}  // namespace editor
