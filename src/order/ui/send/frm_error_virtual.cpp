/*
 * Shows a modal notice about a refused code, with a clickable word that opens a web address.
 * ShowNotice stores the caller's link in FTarget before the window runs; a click goes through
 * OpenLink to Address, which adds the language code at that moment. One shared instance keeps
 * FTarget until the next ShowNotice.
 */
#include "order/ui/send/frm_error_virtual.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/settings/data_module.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/util/util.h"
#include "platform/unhandled.h"

namespace order {

// The "#" in the anchor merely makes the word a link: QLabel emits linkActivated for it, and
// OpenLink takes the real address from FTarget.
TFrmErrorVirtual::TFrmErrorVirtual()
    : FLink(
          foundation::NamedControl(new QLabel(QStringLiteral("<a href=\"#\">aquí</a>")), "LLink")),
      FTexts(new foundation::TLinkedTranslator(*this, "TFrmErrorVirtual")) {
  setObjectName(QStringLiteral("FrmErrorVirtual"));
  setWindowTitle(QStringLiteral("Información"));
  auto* text = foundation::NamedControl(
      new QLabel(QStringLiteral("El código introducido no es válido.\nContacta con tu "
                                "distribuidor habitual o escoge tu nuevo distribuidor a través "
                                "de la web, pulsando ")),
      "LText");
  text->setWordWrap(true);
  connect(FLink, &QLabel::linkActivated, this,
          [this] { platform::RunGuarded("TFrmErrorVirtual.LinkClick", [&] { OpenLink(); }); });
  auto* ok = foundation::NamedControl(new QPushButton(QStringLiteral("Aceptar")), "BAceptar");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* line = new QHBoxLayout;
  line->addWidget(text, 1);
  line->addWidget(FLink, 0, Qt::AlignBottom);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(line);
  layout->addWidget(ok, 0, Qt::AlignRight);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

void TFrmErrorVirtual::ShowNotice(const std::string& link) {
  FTarget = link;
  platform::RunGuarded("TFrmErrorVirtual.FormShow", [&] { FTexts->FollowUserLanguage(); });
  foundation::DialogRunner().ExecModal(*this);
}

// Appends with "&", so FTarget must already have a query part: a link ending in "?a=1" with
// language code "es" becomes "?a=1&idm=es".
std::string TFrmErrorVirtual::Address() const {
  std::string language;
  foundation::TDataModule1::GetInstance().GetLangCode(language);
  return FTarget + "&idm=" + language;
}

void TFrmErrorVirtual::OpenLink() { foundation::TUtil::OpenInInternetExplorer(Address()); }

TFrmErrorVirtual& GetFrmErrorVirtual() {
  static TFrmErrorVirtual* window = new TFrmErrorVirtual;
  return *window;
}

}  // namespace order
