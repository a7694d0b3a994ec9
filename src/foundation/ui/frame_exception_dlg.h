#pragma once

#include <QFrame>

class QLabel;
class QTabWidget;
class QTextEdit;

namespace foundation {

class TJvXPButton;
class TLinkedTranslator;

// The content of the serious-error notice: the notice, room for the user's comment and
// "Aceptar".
class TFrameExceptionDlg : public QFrame {
  Q_OBJECT

 public:
  explicit TFrameExceptionDlg(QWidget* owner = nullptr);

  QTabWidget* AdvOfficePager1;
  QWidget* AdvOfficePage1;
  QLabel* LPagar;
  TJvXPButton* BClose;
  QTextEdit* REComment;
  TLinkedTranslator* siLangLinked1;
};

}  // namespace foundation
