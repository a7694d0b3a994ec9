#pragma once

#include <QPushButton>

namespace foundation {

// The XP-style push button (73 x 21 by default), with a Down state: while Down the button keeps
// its pressed look, without the hover or focus frame.
class TJvXPCustomButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TJvXPCustomButton(QWidget* owner = nullptr);

  bool Down() const { return FDown; }
  void SetDown(bool value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FDown = false;
};

}  // namespace foundation
