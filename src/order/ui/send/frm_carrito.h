#pragma once

#include <QDialog>

class QRadioButton;

namespace order {

// "Información": the basket question after a confirmed order, whether to pay now.
class Tfrmcarrito : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPay = 1;
  static constexpr int kContinue = 2;

  Tfrmcarrito();
  // Offers "pay" first; kPay or kContinue.
  int ShowBasket();

 private:
  QRadioButton *FPay, *FContinue;
};

// The dialog, created on first use and kept.
Tfrmcarrito& GetFrmCarrito();

}  // namespace order
