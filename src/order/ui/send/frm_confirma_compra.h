#pragma once

#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

namespace foundation {
class TLinkedTranslator;
}

namespace order {

// "Información": the purchase confirmation of the editor's order command, with the warnings
// found in the album and the advice to preview it first.
class TFrmConfirmaCompra : public QDialog {
  Q_OBJECT

 public:
  TFrmConfirmaCompra();

  // 1 to go on with the order, 2 back to editing; 1 at once when there is nothing to show.
  int ShowConfirmation(const std::string& warning1, const std::string& warning2, bool showPreview,
                       std::function<void()> preview);

  static constexpr int kAccept = 1;
  static constexpr int kCancel = 2;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* FPage;
  QLabel* FAdvice;
  QPushButton* FPreviewButton;
  QLabel* FWarnings;
  QLabel* FContinue;
  QPushButton* FAccept;
  QPushButton* FCancel;
  std::function<void()> FPreview;
  foundation::TLinkedTranslator* FTexts;
};

// The window, created on first use and kept.
TFrmConfirmaCompra& GetFrmConfirmaCompra();

}  // namespace order
