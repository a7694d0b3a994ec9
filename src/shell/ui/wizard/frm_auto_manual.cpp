/*
 * Asks whether the album is to be composed by hand or automatically, with one large button for
 * each answer. A click goes through Chosen, which stores the answer and closes the dialog, and
 * Choose then returns what was stored. One instance serves the whole program, so the stored answer
 * lives from one showing to the next.
 */
#include "shell/ui/wizard/frm_auto_manual.h"

#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/picture_files.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"

namespace shell {

namespace {

foundation::TJvXPButton* ChoiceButton(const char* name, const QString& text, const char* picture) {
  auto* button = foundation::NamedControl(new foundation::TJvXPButton, name);
  button->setText(text);
  // The width is left to the sentence: a fixed minimum would let the window cut it.
  button->setMinimumHeight(90);
  // The pictures are looked up beside the executable's folder, in ../recursos/ico. If one cannot
  // be loaded, the button shows its sentence alone.
  const QPixmap glyph = foundation::LoadPicture(foundation::TAppFolders::ExecutableDir() / ".." /
                                                "recursos" / "ico" / picture);
  if (!glyph.isNull()) {
    button->setIcon(QIcon(glyph));
    // boundedTo only limits: a 128 x 96 picture gets an icon size of 72 x 72, a 48 x 48 one keeps
    // its own.
    button->setIconSize(glyph.size().boundedTo(QSize(72, 72)));
  }
  return button;
}

}  // namespace

TFrmAutoManual::TFrmAutoManual()
    : QDialog(nullptr, Qt::FramelessWindowHint),
      BManual(ChoiceButton("BManual",
                           QStringLiteral("Voy a componer mi proyecto de forma manual, colocando "
                                          "mis imágenes en las diferentes páginas"),
                           "a_mano.png")),
      BAuto(ChoiceButton("BAuto",
                         QStringLiteral("Voy a utilizar el sistema automático de colocación de "
                                        "imágenes. Después podré retocar mi proyecto"),
                         "automatico.png")),
      FTexts(new foundation::TLinkedTranslator(*this, "TFrmAutoManual")) {
  setObjectName(QStringLiteral("FrmAutoManual"));
  connect(BManual, &QPushButton::clicked, this, [this] { Chosen(kManual); });
  connect(BAuto, &QPushButton::clicked, this, [this] { Chosen(kAutomatic); });
  // The buttons are created without a parent; adding them to this layout makes the dialog their
  // parent and owner.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BManual);
  layout->addWidget(BAuto);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

void TFrmAutoManual::Chosen(int choice) {
  // Both buttons close the dialog with the same result 1, so FChoice alone tells them apart.
  FChoice = choice;
  done(1);
}

int TFrmAutoManual::Choose() {
  // The texts are brought to the user's language at each showing, since the instance is kept and
  // the language may have changed.
  platform::RunGuarded("TFrmAutoManual.FormShow", [&] { FTexts->FollowUserLanguage(); });
  foundation::DialogRunner().ExecModal(*this);
  return FChoice;
}

TFrmAutoManual& TFrmAutoManual::GetInstance() {
  // Created on the first call, which needs a running QApplication, and never deleted, so no widget
  // is destroyed during static destruction after the application has gone.
  static auto* window = new TFrmAutoManual;
  return *window;
}

}  // namespace shell
