#pragma once

#include <QObject>

class QSpinBox;

namespace editor {

// How the frame's millimetre and size editors take typed values: nothing is applied while keys
// are typed; Enter, the cursor keys, the spin buttons and leaving the editor apply the value
// (through valueChanged); Esc puts back, and so applies again, the value the editor had when it
// was entered or last applied.
class TSpinEditTyping : public QObject {
  Q_OBJECT

 public:
  // Owned by the editor.
  explicit TSpinEditTyping(QSpinBox& edit);

  // The value Esc puts back.
  void Remember(int value) { FRemembered = value; }
  int Remembered() const { return FRemembered; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QSpinBox& FEdit;
  int FRemembered = 0;
};

}  // namespace editor
