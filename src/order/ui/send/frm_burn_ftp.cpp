/*
 * Asks how the order is to be sent and returns the answer in two parts: the result says whether a
 * choice was made, and the output argument says which. A button click stores its choice in FChoice
 * and ends the modal run that ChooseSendMode waits on.
 */
#include "order/ui/send/frm_burn_ftp.h"

#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/skin_data_loader.h"
#include "order/ui/send/frame_burn_ftp.h"
#include "platform/unhandled.h"

namespace order {

TFrm_Burn_Ftp::TFrm_Burn_Ftp()
    : FFrame(new TFrame_Burn_FTP(nullptr)),
      FTexts(new foundation::TLinkedTranslator(*this, "TFrm_Burn_Ftp")) {
  setObjectName(QStringLiteral("Frm_Burn_Ftp"));
  setWindowTitle(QStringLiteral("Escoja como enviar el pedido"));
  auto* pager = new QTabWidget(this);
  // The tab widget takes ownership of the frame, which was created without a parent.
  pager->addTab(FFrame, QStringLiteral("Seleccione método de envio"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pager);
  connect(FFrame->Internet(), &QPushButton::clicked, this, [this] { Choose(kInternet); });
  connect(FFrame->Burn(), &QPushButton::clicked, this, [this] { Choose(kBurn); });
  foundation::TSkinDataLoader::ApplySkin(*this);
}

int TFrm_Burn_Ftp::ChooseSendMode(bool, bool burnAllowed, bool internetAllowed, int& choice) {
  FFrame->Internet()->setEnabled(internetAllowed);
  FFrame->Burn()->setEnabled(burnAllowed);
  const int result = foundation::DialogRunner().ExecModal(*this);
  // A plain close ends with QDialog's 0 and becomes kCancelled, leaving choice untouched.
  if (result != kChosen) return kCancelled;
  choice = FChoice;
  return kChosen;
}

void TFrm_Burn_Ftp::Choose(int choice) {
  // The choice travels beside the result because kBurn is 0, the same as a plain close: burning
  // stores 0 here and still ends with kChosen, 1.
  FChoice = choice;
  done(kChosen);
}

void TFrm_Burn_Ftp::showEvent(QShowEvent* event) {
  platform::RunGuarded("TFrm_Burn_Ftp.FormShow", [&] { FTexts->FollowUserLanguage(); });
  QDialog::showEvent(event);
}

TFrm_Burn_Ftp& GetFrmBurnFtp() {
  static TFrm_Burn_Ftp* window = new TFrm_Burn_Ftp;
  return *window;
}

}  // namespace order
