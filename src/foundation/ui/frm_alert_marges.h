#pragma once

#include "foundation/ui/alert_dialog.h"

namespace foundation {

class TLinkedTranslator;

// The margin alert: advice to keep content inside the dashed trim lines; follows the user
// interface language when shown.
class TFrmAlertMarges : public TAlertDialog {
  Q_OBJECT

 public:
  TFrmAlertMarges();

  // Made on the first call; lives until the program ends.
  static TFrmAlertMarges& GetInstance();

  // The alert's show rule, 416 pixels high; QDialog::Accepted when it is not shown.
  int ShowAlert();

  TJvXPButton* BOk() const { return OkButton; }
  TLinkedTranslator* siLangLinked1;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace foundation
