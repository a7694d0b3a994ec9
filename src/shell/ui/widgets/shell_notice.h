#pragma once

#include <QDialog>
#include <QString>

class QBoxLayout;
class QLabel;
class QTabWidget;

namespace foundation {
class TJvXPButton;
class TLinkedTranslator;
}  // namespace foundation

namespace shell {

// A small modal notice of the shell without a title bar: its caption on a pager page, the text
// with its line breaks as written, "Aceptar" (result 1) and, when asked, "Cancelar" (result 2).
// The three plain ones are made on first use and kept.
class TShellNotice : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kOk = 1, kCancel = 2;

  TShellNotice(const char* objectName, const QString& caption, const QString& text,
               bool cancelable);

  // Shows the notice modally, height pixels high when given; its result.
  int ShowModal(int height = 0);

  // The damaged-project notice.
  static TShellNotice& AlertIntegrity();
  // The missing-template question.
  static TShellNotice& AlertNoNVC();
  // The product-withdrawn notice.
  static TShellNotice& AlertNoNVC2();

  static constexpr int kNoNVCHeight = 231;
  static constexpr int kNoNVC2Height = 215;

  QTabWidget* Pager;
  QWidget* Page;
  QLabel* Text;
  foundation::TJvXPButton* OkButton;
  foundation::TJvXPButton* CancelButton;

 protected:
  // The page's layout, for notices that add controls below the text.
  QBoxLayout* PageLayout() const { return FPageLayout; }
  foundation::TLinkedTranslator* FTexts;

 private:
  QBoxLayout* FPageLayout;
};

}  // namespace shell
