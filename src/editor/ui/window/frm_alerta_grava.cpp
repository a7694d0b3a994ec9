/*
 * Asks the user to save the project and reports the answer as a yes or no. One shared dialog
 * serves the whole run, so its tick box doubles as the memory of the user's wish to be left alone.
 * MustShow only reports whether the reminder is wanted; AskSaveNow does not consult it, so the
 * caller has to ask first.
 */
#include "editor/ui/window/frm_alerta_grava.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"

namespace editor {

TFrmAlertaGrava& TFrmAlertaGrava::GetInstance() {
  // Never deleted, so the widget is not torn down among the static objects after the Qt
  // application has gone.
  static TFrmAlertaGrava* instance = new TFrmAlertaGrava;
  return *instance;
}

TFrmAlertaGrava::TFrmAlertaGrava() {
  setObjectName(QStringLiteral("FrmAlertaGrava"));
  setWindowTitle(QStringLiteral("Información"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(
      QStringLiteral("Hace 15 minutos que no guardas tu proyecto. Se aconseja que lo hagas ahora"),
      this);
  text->setObjectName(QStringLiteral("Label1"));
  text->setWordWrap(true);
  layout->addWidget(text);
  FNoMore = new QCheckBox(QStringLiteral("No volver a mostrar advertencia"), this);
  FNoMore->setObjectName(QStringLiteral("NoMostrar"));
  layout->addWidget(FNoMore);
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton(QStringLiteral("Guardar ahora"), this);
  save->setObjectName(QStringLiteral("GuardarAhora"));
  auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
  cancel->setObjectName(QStringLiteral("Cancelar"));
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  siLangLinked1 = new foundation::TLinkedTranslator(*this, "TFrmAlertaGrava");
  foundation::TSkinDataLoader::ApplySkin(*this);
}

void TFrmAlertaGrava::showEvent(QShowEvent* event) {
  // Runs at each showing, ahead of the base handler, because the dialog outlives a change of
  // language.
  platform::RunGuarded("TFrmAlertaGrava.FormShow", [this] { siLangLinked1->FollowUserLanguage(); });
  QDialog::showEvent(event);
}

bool TFrmAlertaGrava::MustShow() const {
  return !FNoMore->isChecked() && foundation::TDirsAndFilesConfig::GetInstance().GetAlertsEnabled();
}

bool TFrmAlertaGrava::AskSaveNow() {
  // Escape and the window's close button reject the dialog, so they count as "Cancelar".
  return foundation::DialogRunner().ExecModal(*this) == QDialog::Accepted;
}

}  // namespace editor
