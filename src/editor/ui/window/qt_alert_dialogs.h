#pragma once

#include "album/interaction/alert_dialogs.h"

namespace editor {

// The album's warnings through the program's alert windows: the low-resolution alert, the fold
// alert and the margin alert, each made on first use.
class TQtAlertDialogs : public album::IAlertDialogs {
 public:
  void ShowLowResolution() override;
  void ShowFold() override;
  void ShowMargins() override;
};

}  // namespace editor
