/*
 * Builds an alert as one tab page with a column of picture, advice, button and check box, and
 * decides whether it is shown. The constructor only builds; ShowAlertModal applies the rule on
 * each call. The check box itself is the memory of the user's choice, so that choice lasts as long
 * as the dialog object.
 */
#include "foundation/ui/alert_dialog.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/settings/dirs_and_files_config.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/picture_files.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/ui/titlebar.h"

namespace foundation {
TAlertDialog::TAlertDialog(const char* objectName, QSize clientSize, const char* okName,
                           const QString& advice, std::string_view picture) {
  setObjectName(QString::fromLatin1(objectName));
  // CustomizeWindowHint drops the default title bar controls and only the title is asked for
  // again, so the caption has no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  resize(clientSize);
  setStyleSheet(QStringLiteral("QDialog { background: #ffffff; }"));

  AdvOfficePager1 = NamedControl(new QTabWidget(this), "AdvOfficePager1");
  // Made without a parent; addTab below hands the page to the pager, which then owns it.
  AdvOfficePage1 = NamedControl(new QWidget, "AdvOfficePage1");
  AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Información"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(AdvOfficePager1);

  ima = NamedControl(new QLabel(AdvOfficePage1), "ima");
  ima->setFixedSize(508, 265);
  ima->setScaledContents(true);
  ima->setPixmap(LoadPictureOrBlack(MaquetadorPicture(picture)));
  Label3 = NamedControl(new QLabel(advice, AdvOfficePage1), "Label3");
  Label3->setWordWrap(true);
  Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  Label3->setFont(font);
  OkButton = NamedControl(new TJvXPButton(AdvOfficePage1), okName);
  OkButton->setText(QStringLiteral("Aceptar"));
  OkButton->setFixedSize(129, 32);
  mostrarAdverntencia = NamedControl(
      new QCheckBox(QStringLiteral("No volver a mostrar"), AdvOfficePage1), "mostrarAdverntencia");
  auto* page = new QVBoxLayout(AdvOfficePage1);
  page->setContentsMargins(20, 6, 20, 6);
  page->setSpacing(4);
  page->addWidget(ima);
  // Stretch 1 gives the advice the spare height, such as what ShowAlertModal adds to the
  // constructor's size.
  page->addWidget(Label3, 1);
  page->addWidget(OkButton, 0, Qt::AlignHCenter);
  page->addWidget(mostrarAdverntencia);
  connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);

  Titlebar1 = new TTitlebar(*this);
  Titlebar1->SetVisible(false);
  TSkinDataLoader::ApplySkin(*this);
}

// The visibility test comes first so that a nested call leaves the dialog on screen as it is, not
// even resized. Only the height changes: a dialog built 559 by 397 and called with 431 shows at
// 559 by 431. A tick made while it shows takes effect from the next call.
int TAlertDialog::ShowAlertModal(int height) {
  if (isVisible()) return QDialog::Rejected;
  resize(width(), height);
  if (mostrarAdverntencia->isChecked()) return QDialog::Accepted;
  if (!TDirsAndFilesConfig::GetInstance().GetAlertsEnabled()) return QDialog::Accepted;
  return DialogRunner().ExecModal(*this);
}

}  // namespace foundation
