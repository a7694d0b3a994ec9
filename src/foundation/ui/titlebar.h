#pragma once

#include <QObject>

class QWidget;

namespace foundation {

// Hides or shows the system caption bar of its form; the form's client area keeps its size.
class TTitlebar : public QObject {
  Q_OBJECT

 public:
  explicit TTitlebar(QWidget& owner);

  bool Visible() const { return FVisible; }
  void SetVisible(bool value);

 private:
  void ShowCaption();
  void HideCaption();
  void SetFrameless(bool frameless);

  QWidget& FOwner;
  bool FVisible = true;
};

}  // namespace foundation
