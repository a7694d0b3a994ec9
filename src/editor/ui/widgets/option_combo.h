#pragma once

#include "editor/options/option_list.h"

class QComboBox;

namespace editor {

// An option list shown in a combo box: its values in order, the unavailable ones in grey, and
// its choice. Class methods only.
class TOptionCombo {
 public:
  // Refills the box without firing its change signals.
  static void Fill(QComboBox& box, const TOptionList& list);
};

}  // namespace editor
