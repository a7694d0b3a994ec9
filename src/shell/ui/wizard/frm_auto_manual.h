#pragma once

#include <QDialog>

namespace foundation {
class TJvXPButton;
class TLinkedTranslator;
}  // namespace foundation

namespace shell {

// The choice between composing a new album by hand and the automatic placing of its photos.
class TFrmAutoManual : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kManual = 0, kAutomatic = 1;

  TFrmAutoManual();
  // Shows the choice modally: 0 manual, 1 automatic. Closed without a choice, the previous
  // showing's choice stands (manual the first time).
  int Choose();

  static TFrmAutoManual& GetInstance();

  foundation::TJvXPButton* BManual;
  foundation::TJvXPButton* BAuto;

 private:
  void Chosen(int choice);

  foundation::TLinkedTranslator* FTexts;
  int FChoice = kManual;
};

}  // namespace shell
