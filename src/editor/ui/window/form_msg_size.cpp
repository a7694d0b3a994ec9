/*
 * Builds one advice window and shows it without blocking the editor. The constructor lays the
 * controls out on a single tab page, and the button merely hides the window. ShowAdvice asks about
 * the tick box at each call; since every call through GetInstance reaches the same object, a tick
 * lasts until the program ends.
 */
#include "editor/ui/window/form_msg_size.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/ui/window/alert_window_frame.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/ui/titlebar.h"

namespace editor {

TFormMsgSize::TFormMsgSize() {
  setObjectName(QStringLiteral("FormMsgSize"));
  SetUpAlertWindow(*this, QSize(423, 394));
  AdvOfficePager1 = foundation::NamedControl(new QTabWidget(this), "AdvOfficePager1");
  // Made without a parent: addTab hands the page to the pager, which then owns it.
  AdvOfficePage1 = foundation::NamedControl(new QWidget, "AdvOfficePage1");
  AdvOfficePager1->addTab(AdvOfficePage1, QStringLiteral("Información"));
  Label1 = foundation::NamedControl(
      new QLabel(QString::fromStdString(TextSizeAdviceText()), AdvOfficePage1), "Label1");
  btnAceptar = AcceptButton(*AdvOfficePage1);
  mostrarAdverntencia = DontShowAgainBox(*AdvOfficePage1);
  auto* page = new QVBoxLayout(AdvOfficePage1);
  page->addWidget(Label1, 1);
  page->addWidget(btnAceptar, 0, Qt::AlignHCenter);
  page->addWidget(mostrarAdverntencia);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(AdvOfficePager1);
  connect(btnAceptar, &QPushButton::clicked, this, &QWidget::hide);
  Titlebar1 = new foundation::TTitlebar(*this);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

TFormMsgSize& TFormMsgSize::GetInstance() {
  static TFormMsgSize* advice = new TFormMsgSize;
  return *advice;
}

void TFormMsgSize::ShowAdvice() {
  // A call while the window is open returns early, so it stays where the user moved it.
  if (isVisible() || !AlertWanted(*mostrarAdverntencia)) return;
  CentreOnScreen(*this);
  show();
}

}  // namespace editor
