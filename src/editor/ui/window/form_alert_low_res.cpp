/*
 * Builds a modal warning about photos with too few pixels and decides whether it is shown. The
 * constructor lays out one tab page with the advice, a legend of the two marks, the accept button
 * and the tick box. ShowModal consults that tick box through AlertWanted and records the answer in
 * FShown, which callers read through Shown.
 */
#include "editor/ui/window/form_alert_low_res.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>
#include <string_view>

#include "album/effects/alert_effect.h"
#include "editor/ui/window/alert_window_frame.h"
#include "foundation/settings/app_folders.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/picture_files.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/ui/titlebar.h"
#include "platform/unhandled.h"

namespace editor {
namespace {

constexpr int kIconSide = 21;

// One of the frame's alert marks as the installation has it; empty when it has none.
QLabel* Mark(QWidget& page, const char* name, std::string_view icon) {
  auto* label = foundation::NamedControl(new QLabel(&page), name);
  label->setFixedSize(kIconSide, kIconSide);
  label->setScaledContents(true);
  // The icons lie in a folder beside the program's own. With the program in /app/bin, the path
  // /app/bin/../recursos/x.png becomes /app/recursos/x.png; this is done on the text alone,
  // without looking at the disk.
  label->setPixmap(foundation::LoadPicture(
      (foundation::TAppFolders::ExecutableDir() / ".." / "recursos" / icon).lexically_normal()));
  return label;
}

QLabel* Text(QWidget& page, const char* name, const QString& text) {
  auto* label = foundation::NamedControl(new QLabel(text, &page), name);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// The tab page is made first because the other controls and Legend use it as their parent. The
// skin is applied last, when all the controls exist.
TFormAlertLowRes::TFormAlertLowRes() {
  setObjectName(QStringLiteral("FormAlertLowRes"));
  SetUpAlertWindow(*this, QSize(354, 395));
  setStyleSheet(QStringLiteral("QDialog { background: #ffffff; }"));
  AdvOfficePager1 = foundation::NamedControl(new QTabWidget(this), "AdvOfficePager1");
  AdvOfficePage1 = foundation::NamedControl(new QWidget, "AdvOfficePage1");
  AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Información"));
  Label1 = Text(*AdvOfficePage1, "Label1",
                QStringLiteral("Esta imagen no tiene resolución suficiente para ser impresa con "
                               "buena calidad a este tamaño.\nTe aconsejamos que la arrastres a "
                               "otra forma de tamaño inferior o que disminuyas el factor de "
                               "ampliación (en el caso de que la hayas \"acercado\") hasta que "
                               "desaparezca el símbolo de advertencia de la esquina superior "
                               "derecha"));
  btnAceptar = AcceptButton(*AdvOfficePage1);
  mostrarAdverntencia = DontShowAgainBox(*AdvOfficePage1);
  auto* page = new QVBoxLayout(AdvOfficePage1);
  page->addWidget(Label1);
  page->addLayout(Legend());
  page->addStretch(1);
  page->addWidget(btnAceptar, 0, Qt::AlignHCenter);
  page->addWidget(mostrarAdverntencia);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(AdvOfficePager1);
  connect(btnAceptar, &QPushButton::clicked, this, &QDialog::accept);
  Titlebar1 = new foundation::TTitlebar(*this);
  Titlebar1->SetVisible(false);
  siLangLinked1 = new foundation::TLinkedTranslator(*this, "TFormAlertLowRes");
  foundation::TSkinDataLoader::ApplySkin(*this);
}

// Needs AdvOfficePage1 to exist. The grid is returned without a parent and gets one when the
// constructor adds it to the page's layout. The marks are aligned to the top so that they stay
// beside the first line of a wrapped text.
QLayout* TFormAlertLowRes::Legend() {
  imaJusta = Mark(*AdvOfficePage1, "imaJusta", album::TAlertEffect::kAmberIcon);
  Label2 = Text(*AdvOfficePage1, "Label2",
                QStringLiteral("la resolución de la imagen es justa. La calidad de la impresión "
                               "resultante se encontrará en el límite de calidad aceptable"));
  imaBaja = Mark(*AdvOfficePage1, "imaBaja", album::TAlertEffect::kRedIcon);
  Label3 = Text(*AdvOfficePage1, "Label3",
                QStringLiteral("la resolución de la imagen es baja. La calidad de la impresión "
                               "resultante será deficiente"));
  auto* legend = new QGridLayout;
  legend->addWidget(imaJusta, 0, 0, Qt::AlignTop);
  legend->addWidget(Label2, 0, 1);
  legend->addWidget(imaBaja, 1, 0, Qt::AlignTop);
  legend->addWidget(Label3, 1, 1);
  return legend;
}

TFormAlertLowRes& TFormAlertLowRes::GetInstance() {
  // Held by pointer and not deleted, so no static destructor touches a widget after QApplication
  // has gone.
  static TFormAlertLowRes* alert = new TFormAlertLowRes;
  return *alert;
}

int TFormAlertLowRes::ShowModal() {
  // A modal loop is never entered twice on the same window.
  if (isVisible()) return QDialog::Rejected;
  // Keeps the width and replaces the height given in the constructor. It has to come before
  // CentreOnScreen, which needs the final size.
  setFixedSize(width(), kShownHeight);
  // The flag keeps its value after the dialog closes, until SetShown or the next call changes it.
  // The early return above leaves it untouched.
  FShown = AlertWanted(*mostrarAdverntencia);
  if (!FShown) return QDialog::Accepted;
  CentreOnScreen(*this);
  return foundation::DialogRunner().ExecModal(*this);
}

// Translating at each show lets the single instance follow a change of language made since it was
// last open.
void TFormAlertLowRes::showEvent(QShowEvent* event) {
  platform::RunGuarded("TFormAlertLowRes.FormShow",
                       [this] { siLangLinked1->FollowUserLanguage(); });
  QDialog::showEvent(event);
}

}  // namespace editor
