#pragma once

#include "shell/ui/widgets/shell_notice.h"

class QCheckBox;

namespace shell {

// "Atención...": the notice shown before a product's template is downloaded the first time,
// with "No volver a mostrar" for the rest of the run.
class TFormMsg : public TShellNotice {
  Q_OBJECT

 public:
  static constexpr int kHeight = 281;

  TFormMsg();
  // 1 without showing when "No volver a mostrar" was ticked or the informational alerts are off;
  // else the notice's result.
  int ShowModal();

  static TFormMsg& GetInstance();

  QCheckBox* NoMostrar;
};

}  // namespace shell
