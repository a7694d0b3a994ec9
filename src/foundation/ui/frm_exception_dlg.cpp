/*
 * Wraps a content frame in a fixed-size window kept as one shared instance, whose BClose accepts
 * the dialog and whose texts are brought to the user's language at each show.
 */
#include "foundation/ui/frm_exception_dlg.h"

#include <QVBoxLayout>

#include "foundation/ui/frame_exception_dlg.h"
#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/ui/titlebar.h"
#include "platform/unhandled.h"

namespace foundation {

TFrmExceptionDlg::TFrmExceptionDlg() {
  setObjectName(QStringLiteral("FrmExceptionDlg"));
  setWindowTitle(QStringLiteral("Atención"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(383, 302);
  FrameExceptionDlg1 = new TFrameExceptionDlg(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FrameExceptionDlg1);
  Titlebar1 = new TTitlebar(*this);
  Titlebar1->SetVisible(false);
  siLangLinked1 = new TLinkedTranslator(*this, "TFrmExceptionDlg");
  connect(FrameExceptionDlg1->BClose, &QPushButton::clicked, this,
          &TFrmExceptionDlg::FrameExceptionDlg1BCloseClick);
  TSkinDataLoader::ApplySkin(*this);
}

TFrmExceptionDlg& TFrmExceptionDlg::GetInstance() {
  // Held by pointer and not deleted, so no widget destructor runs during static destruction, when
  // the QApplication may already be gone.
  static TFrmExceptionDlg* dialog = new TFrmExceptionDlg;
  return *dialog;
}

void TFrmExceptionDlg::FrameExceptionDlg1BCloseClick() { accept(); }

void TFrmExceptionDlg::showEvent(QShowEvent* event) {
  platform::RunGuarded("TFrmExceptionDlg.FormShow", [&] {
    // The frame carries a translator of its own, so both have to follow the language.
    siLangLinked1->FollowUserLanguage();
    FrameExceptionDlg1->siLangLinked1->FollowUserLanguage();
  });
  QDialog::showEvent(event);
}

}  // namespace foundation
