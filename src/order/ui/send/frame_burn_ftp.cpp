/*
 * Builds the page on which the customer picks between sending the order over the Internet and
 * burning it. Two local helpers make the texts and the picture buttons, and the constructor stacks
 * them in one column, each button below its own title and explanation. The page connects no
 * signals and decides nothing; its owner reaches the buttons through the accessors and reacts to
 * the clicks.
 */
#include "order/ui/send/frame_burn_ftp.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/picture_files.h"

namespace order {
namespace {

// The label has no parent yet; adding it to the page's layout gives it one, and with it an owner.
// Word wrap lets the long explanations follow the page's width.
QLabel* Text(const char* name, const QString& text, bool bold = false) {
  auto* label = foundation::NamedControl(new QLabel(text), name);
  label->setWordWrap(true);
  if (bold) label->setStyleSheet(QStringLiteral("font-weight: bold"));
  return label;
}

QPushButton* PictureButton(const char* name, const QString& text, const char* picture) {
  auto* button = foundation::NamedControl(new QPushButton(text), name);
  const QPixmap pixmap = foundation::LoadPicture(foundation::TAppFolders::ExecutableDir() / ".." /
                                                 "recursos" / "ico" / picture);
  // A picture that cannot be loaded gives a null pixmap, and the button then keeps its text alone.
  if (!pixmap.isNull()) button->setIcon(QIcon(pixmap));
  return button;
}

}  // namespace

TFrame_Burn_FTP::TFrame_Burn_FTP(QWidget* parent)
    : QWidget(parent),
      FInternet(PictureButton("BEnviarInternet", QStringLiteral("Enviar por Internet"),
                              "enviar_internet.png")),
      FBurn(PictureButton("BGrabar", QStringLiteral("Grabar"), "grabar_cd.png")) {
  setObjectName(QStringLiteral("Frame_Burn_FTP"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Text("LQuestion", QStringLiteral("¿Cómo nos harás llegar los archivos de la "
                                                     "foto-composición que nos vas a encargar?")));
  layout->addWidget(Text("LInternetTitle", QStringLiteral("Lo enviaré ahora por Internet"), true));
  layout->addWidget(Text(
      "LInternetText",
      QStringLiteral("Este proceso puede prolongarse durante bastantes minutos, en función del "
                     "número de imágenes que contenga tu proyecto y la velocidad de tu conexión a "
                     "Internet. Una vez confirmada la transferencia deberás de determinar el "
                     "método de entrega del producto encargado y efectuar su pago a través de "
                     "Internet mediante un sistema seguro.")));
  layout->addWidget(FInternet);
  layout->addWidget(Text(
      "LBurnTitle", QStringLiteral("Lo grabaré y lo haré llegar personalmente a la tienda"), true));
  layout->addWidget(Text(
      "LBurnText", QStringLiteral("Pulsando sobre este botón tu proyecto se grabará en un CD/DVD "
                                  "o en un dispositivo extraíble para que lo hagas llegar a la "
                                  "tienda, desde donde será transferido a nuestra central.")));
  layout->addWidget(FBurn);
}

}  // namespace order
