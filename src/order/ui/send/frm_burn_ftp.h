#pragma once

#include <QDialog>

namespace foundation {
class TLinkedTranslator;
}

namespace order {

class TFrame_Burn_FTP;

// "Escoja como enviar el pedido": whether the order goes over the Internet or is burnt to a
// disc or a removable drive.
class TFrm_Burn_Ftp : public QDialog {
  Q_OBJECT

 public:
  TFrm_Burn_Ftp();

  static constexpr int kBurn = 0;
  static constexpr int kInternet = 1;
  static constexpr int kChosen = 1;
  static constexpr int kCancelled = 2;

  // kChosen with choice kBurn or kInternet, or kCancelled when the window was closed. The
  // first argument is not used by the chooser.
  int ChooseSendMode(bool sendWindowReady, bool burnAllowed, bool internetAllowed, int& choice);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void Choose(int choice);

  TFrame_Burn_FTP* FFrame;
  int FChoice = kInternet;
  foundation::TLinkedTranslator* FTexts;
};

// The chooser, created on first use and kept.
TFrm_Burn_Ftp& GetFrmBurnFtp();

}  // namespace order
