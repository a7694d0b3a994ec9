#pragma once

#include "foundation/ui/alert_dialog.h"

namespace foundation {

// The fold alert: advice to keep important content out of the book's inner fold. Spanish only.
class TFormAlertPlec : public TAlertDialog {
  Q_OBJECT

 public:
  TFormAlertPlec();

  // Made on the first call; lives until the program ends.
  static TFormAlertPlec& GetInstance();

  // The alert's show rule, 431 pixels high; QDialog::Accepted when it is not shown.
  int ShowModal();

  TJvXPButton* Bok() const { return OkButton; }
};

}  // namespace foundation
