#pragma once

#include <QDialog>

class QLabel;

namespace foundation {
class TLinkedTranslator;
}

namespace order {

// "Atención": tells the customer that a friend may be invited to see the project, for the
// distributors that ask for it.
class TFrmAmigo : public QDialog {
  Q_OBJECT

 public:
  TFrmAmigo();
  void ShowNotice();
  QString Text() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* FText;
  foundation::TLinkedTranslator* FTexts;
};

// The notice, created on first use and kept.
TFrmAmigo& GetFrmAmigo();

}  // namespace order
