#pragma once

#include <QWidget>
#include <functional>

#include "editor/properties/bk_cfg_layout.h"

class QLabel;

namespace editor {

class timgBtnNouChecked;

// One zone button of the background dialog: the zone's preview on a tile that the pointer
// frames, and its caption under it. A click checks it and tells the dialog.
class TBut : public QWidget {
  Q_OBJECT

 public:
  TBut(QWidget* panel, const TBkCfgButton& spec, const platform::TBitmap32& preview,
       std::function<void(TBut&)> onChosen);

  int Zone() const { return FZone; }
  bool Checked() const;
  void SetChecked(bool checked);
  timgBtnNouChecked& ImageButton() const { return *FButton; }
  QLabel& Caption() const { return *FCaption; }

 private:
  int FZone;
  timgBtnNouChecked* FButton;
  QLabel* FCaption;
  std::function<void(TBut&)> FOnChosen;
};

}  // namespace editor
