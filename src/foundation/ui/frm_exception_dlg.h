#pragma once

#include <QDialog>
#include <functional>

namespace foundation {

class TFrameExceptionDlg;
class TLinkedTranslator;
class TTitlebar;

// The serious-error notice.
class TFrmExceptionDlg : public QDialog {
  Q_OBJECT

 public:
  TFrmExceptionDlg();

  // Made on the first call (among the first windows at start-up); lives until the program ends.
  static TFrmExceptionDlg& GetInstance();

  void FrameExceptionDlg1BCloseClick();

  TFrameExceptionDlg* FrameExceptionDlg1;
  TTitlebar* Titlebar1;
  TLinkedTranslator* siLangLinked1;
  // Set by the editor window while a document is open; the dialog does not call it.
  std::function<void()> OnEditorHook;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace foundation
