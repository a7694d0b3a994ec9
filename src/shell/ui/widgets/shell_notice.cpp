/*
 * Builds small frameless notices with a caption, a text and one or two buttons, and runs them
 * modally. The constructor lays out and skins the window once; ShowModal() then adjusts height and
 * language each time. The three fixed notices are made on first use and kept until the process
 * ends, so changes to them last from one showing to the next.
 */
#include "shell/ui/widgets/shell_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"

namespace shell {

TShellNotice::TShellNotice(const char* objectName, const QString& caption, const QString& text,
                           bool cancelable)
    : QDialog(nullptr, Qt::FramelessWindowHint),
      Pager(foundation::NamedControl(new QTabWidget(this), "AdvOfficePager1")),
      Page(foundation::NamedControl(new QWidget, "AdvOfficePage1")),
      Text(foundation::NamedControl(new QLabel(text), "Label1")),
      OkButton(foundation::NamedControl(new foundation::TJvXPButton, "BAceptar")),
      CancelButton(foundation::NamedControl(new foundation::TJvXPButton, "BCancelar")),
      FTexts(new foundation::TLinkedTranslator(*this, objectName)),
      FPageLayout(new QVBoxLayout(Page)) {
  // Drops the leading letter: "TFormAlertNoNVC" names the window "FormAlertNoNVC", while the
  // translator above gets the full name.
  setObjectName(QString::fromLatin1(objectName).mid(1));
  resize(380, 200);
  Pager->addTab(Page, caption);
  OkButton->setText(QStringLiteral("Aceptar"));
  CancelButton->setText(QStringLiteral("Cancelar"));
  CancelButton->setVisible(cancelable);
  connect(OkButton, &QPushButton::clicked, this, [this] { done(kOk); });
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kCancel); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  buttons->addStretch();
  FPageLayout->addWidget(Text, 1);
  FPageLayout->addLayout(buttons);
  (new QVBoxLayout(this))->addWidget(Pager);
  // Comes last, when the whole set of child widgets is in place.
  foundation::TSkinDataLoader::ApplySkin(*this);
}

int TShellNotice::ShowModal(int height) {
  // Zero or less keeps the present height; 260 would turn the initial 380 x 200 into 380 x 260.
  if (height > 0) resize(width(), height);
  // Repeated at each showing, because the same window is used again and the user's language may
  // have changed since.
  platform::RunGuarded("TShellNotice.FormShow", [&] { FTexts->FollowUserLanguage(); });
  return foundation::DialogRunner().ExecModal(*this);
}

TShellNotice& TShellNotice::AlertIntegrity() {
  static auto* notice = new TShellNotice(
      "TFormAlertIntegrity", QStringLiteral("Error"),
      QStringLiteral("El archivo seleccionado contiene errores que deben ser reparados.\r\n"
                     "Comprueba tu proyecto después de la actualización."),
      false);
  return *notice;
}

// The text asks a question, so this notice has a cancel button; MissingTemplate() takes kOk as a
// yes.
TShellNotice& TShellNotice::AlertNoNVC() {
  static auto* notice = new TShellNotice(
      "TFormAlertNoNVC", QStringLiteral("Atención"),
      QStringLiteral("Estas intentando abrir un producto del \r\ncual no tienes las plantillas "
                     "descargadas.\r\n¿Quieres intentar descargar el fichero \r\nrequerido?"),
      true);
  return *notice;
}

TShellNotice& TShellNotice::AlertNoNVC2() {
  static auto* notice = new TShellNotice(
      "TFormAlertNoNVC2", QStringLiteral("Atención"),
      QStringLiteral(
          "El producto ya no se encuentra en el catálogo.\r\nNo se puede descargar.\r\n"),
      false);
  return *notice;
}

}  // namespace shell
