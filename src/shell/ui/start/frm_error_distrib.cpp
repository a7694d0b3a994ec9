/*
 * Shows a fixed notice that names the application and offers a link. The caller passes the address
 * with Execute, and a click adds the current language to it and opens it in the browser. One
 * instance is shared.
 */
#include "shell/ui/start/frm_error_distrib.h"

#include <QBoxLayout>
#include <QLabel>

#include "foundation/settings/data_module.h"
#include "foundation/ui/named_control.h"
#include "foundation/util/util.h"
#include "platform/unhandled.h"

namespace shell {

namespace {

QString MainText(const std::string& applicationName) {
  return QStringLiteral(
             "El distribuidor a través del cual descargaste este programa ya no forma parte de "
             "la red comercial de ") +
         QString::fromStdString(applicationName) +
         QStringLiteral(
             ", por lo que es necesario que la descargues nuevamente de alguno de "
             "nuestros distribuidores activos y la instales en tu ordenador.");
}

}  // namespace

// The "#" in the link is never opened: it only makes the label emit linkActivated, and the handler
// asks LinkAddress for the real target.
TFrmErrorDistrib::TFrmErrorDistrib(const std::string& applicationName)
    : TShellNotice("TFrmErrorDistrib", QStringLiteral("Atención"), MainText(applicationName),
                   false),
      LLink(foundation::NamedControl(
          new QLabel(QStringLiteral("Escoge tu nuevo distribuidor a través de la web, pulsando "
                                    "<a href=\"#\">aquí</a>")),
          "LLink")) {
  resize(460, 240);
  Text->setWordWrap(true);
  auto* kept = foundation::NamedControl(
      new QLabel(QStringLiteral(
          "No se perderán tus proyectos guardados hasta ahora, que podrás editar y encargar.")),
      "LKept");
  kept->setWordWrap(true);
  // Positions 1 and 2 put the link and the second text right behind the page's first item, ahead
  // of what the base class placed after it.
  PageLayout()->insertWidget(1, LLink);
  PageLayout()->insertWidget(2, kept);
  connect(LLink, &QLabel::linkActivated, this, [this] {
    platform::RunGuarded("TFrmErrorDistrib.LinkClick",
                         [&] { foundation::TUtil::OpenInInternetExplorer(LinkAddress()); });
  });
}

// The address is stored first, because the link can be clicked as soon as the modal notice is
// open.
void TFrmErrorDistrib::Execute(const std::string& address) {
  FAddress = address;
  ShowModal();
}

// The language is read at each click. The address must already have a query, as the code is joined
// with "&": "page?id=7" becomes "page?id=7&idm=es".
std::string TFrmErrorDistrib::LinkAddress() const {
  std::string language;
  foundation::TDataModule1::GetInstance().GetLangCode(language);
  return FAddress + "&idm=" + language;
}

// The name counts only at the first call; later calls return the same notice, whatever name they
// pass.
TFrmErrorDistrib& TFrmErrorDistrib::GetInstance(const std::string& applicationName) {
  static auto* notice = new TFrmErrorDistrib(applicationName);
  return *notice;
}

}  // namespace shell
