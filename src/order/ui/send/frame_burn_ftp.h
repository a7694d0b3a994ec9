#pragma once

#include <QWidget>

class QPushButton;

namespace order {

// "Seleccione método de envio": the two ways an order reaches the lab, each with its button.
class TFrame_Burn_FTP : public QWidget {
  Q_OBJECT

 public:
  explicit TFrame_Burn_FTP(QWidget* parent);

  QPushButton* Internet() const { return FInternet; }
  QPushButton* Burn() const { return FBurn; }

 private:
  QPushButton* FInternet;
  QPushButton* FBurn;
};

}  // namespace order
