/*
 * Shows a modal notice that a friend may be invited to see the project. The constructor puts the
 * message together once from translated pieces and the application's name, and ShowNotice runs the
 * dialog. The one instance is kept and shown again on later calls.
 */
#include "order/ui/send/frm_amigo.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/picture_files.h"
#include "foundation/ui/skin_data_loader.h"
#include "packages/package.h"
#include "platform/unhandled.h"

namespace order {

TFrmAmigo::TFrmAmigo()
    : FText(foundation::NamedControl(new QLabel, "Label1")),
      FTexts(new foundation::TLinkedTranslator(
          *this, "TFrmAmigo",
          {
              {"IDS_2",
               "Te informamos de que podrás invitar a un amigo a ver tu proyecto y, si "
               "lo desea,"},
              {"IDS_3",
               " encargar copias del mismo. Podrás hacerlo a través de tu área privada "
               "de cliente,"},
              {"IDS_4",
               " a la que podrás acceder a través del E-mail que recibirás tras el "
               "envío de tus archivos,"},
              {"IDS_5", " o bien a través de la página web de tu distribuidor "},
          })) {
  setObjectName(QStringLiteral("FrmAmigo"));
  setWindowTitle(QStringLiteral("Atención"));
  FText->setWordWrap(true);
  // The pieces form one sentence and bring their own spaces: IDS_3 to IDS_5 begin with one, and
  // IDS_5 also ends with one, ahead of the application's name. A replaced text has to keep them,
  // or words run together.
  FText->setText(FTexts->Text("IDS_2") + FTexts->Text("IDS_3") + FTexts->Text("IDS_4") +
                 FTexts->Text("IDS_5") +
                 QString::fromStdString(packages::TPackage::GetApplicationName()));
  auto* ok = foundation::NamedControl(new QPushButton(QStringLiteral("Aceptar")), "BAceptar");
  const QPixmap picture = foundation::LoadPicture(foundation::TAppFolders::ExecutableDir() / ".." /
                                                  "recursos" / "ico" / "aceptar.png");
  if (!picture.isNull()) ok->setIcon(QIcon(picture));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FText);
  layout->addWidget(ok, 0, Qt::AlignRight);
  // Comes last, when the layout has already made the label and the button children of the dialog.
  foundation::TSkinDataLoader::ApplySkin(*this);
}

QString TFrmAmigo::Text() const { return FText->text(); }

// The result is dropped, since accepting the notice and closing it mean the same.
void TFrmAmigo::ShowNotice() { foundation::DialogRunner().ExecModal(*this); }

void TFrmAmigo::showEvent(QShowEvent* event) {
  platform::RunGuarded("TFrmAmigo.FormShow", [&] { FTexts->FollowUserLanguage(); });
  QDialog::showEvent(event);
}

TFrmAmigo& GetFrmAmigo() {
  // The first call needs an existing QApplication, as it creates a widget; the pointer is never
  // deleted.
  static TFrmAmigo* window = new TFrmAmigo;
  return *window;
}

}  // namespace order
