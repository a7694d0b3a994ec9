/*
 * Builds the window that the composition tips share and decides whether a tip still wants to be
 * seen. The constructor leaves an empty layout, FTexts, which a derived class fills through
 * Texts(). Callers ask WantsToShow before running the dialog, and each showing brings the language
 * up to date first.
 */
#include "editor/ui/composition/composition_tip.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"

namespace editor {

TCompositionTip::TCompositionTip(const char* objectName, const std::string& section) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(QStringLiteral("Advertencia"));
  resize(480, 280);
  AdvOfficePager1 = foundation::NamedControl(new QTabWidget(this), "AdvOfficePager1");
  AdvOfficePage1 = foundation::NamedControl(new QWidget, "AdvOfficePage1");
  AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Información"));
  btnAceptar = foundation::NamedControl(new foundation::TJvXPButton(AdvOfficePage1), "btnAceptar");
  btnAceptar->setText(QStringLiteral("Aceptar"));
  btnAceptar->setFixedSize(129, 32);
  chkNoMostrar = foundation::NamedControl(
      new QCheckBox(QStringLiteral("No volver a mostrar advertencia"), AdvOfficePage1),
      "chkNoMostrar");
  auto* page = new QVBoxLayout(AdvOfficePage1);
  // Added to the page before the button, so whatever a derived class puts in later still lands
  // above it; the stretch of 1 gives it the spare height.
  FTexts = new QVBoxLayout;
  page->addLayout(FTexts, 1);
  page->addWidget(btnAceptar, 0, Qt::AlignHCenter);
  page->addWidget(chkNoMostrar);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(AdvOfficePager1);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  siLangLinked1 = new foundation::TLinkedTranslator(*this, section);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

// The tick is kept only in this dialog's check box, so it lasts as long as the object does. That
// is why the tips are reused and not made anew for each showing.
bool TCompositionTip::WantsToShow() const {
  return !chkNoMostrar->isChecked() &&
         foundation::TDirsAndFilesConfig::GetInstance().GetAlertsEnabled();
}

// Done at each showing and not in the constructor, because the same window can be shown again
// after the user's language has changed.
void TCompositionTip::showEvent(QShowEvent* event) {
  platform::RunGuarded("TCompositionTip.FormShow", [this] { siLangLinked1->FollowUserLanguage(); });
  QDialog::showEvent(event);
}

}  // namespace editor
