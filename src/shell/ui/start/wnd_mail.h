#pragma once

#include <QDialog>
#include <string>

#include "shell/mail/mail_form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace foundation {
class TLinkedTranslator;
}

namespace shell {

// "Envio de E-mail": name, phone, e-mail and comment for a mailbox of the start page. The
// fields stay from one showing to the next within the run.
class TWNDMail : public QDialog {
  Q_OBJECT

 public:
  TWNDMail();

  // The window modally under `title`; in the required mode the "(opcional)" labels hide. The
  // result is TMailForm::kSend or kCancel; the fields as they were when it closed.
  int Execute(const std::string& title, bool required, const std::string& name,
              const std::string& phone, const std::string& mail);
  const TMailFields& Fields() const { return FForm.Fields; }

  void BSendClick();
  void JvXPButton1Click();

 private:
  void TakeFields();

  TMailForm FForm;
  QLineEdit* FName;
  QLineEdit* FPhone;
  QLineEdit* FMail;
  QPlainTextEdit* FComment;
  QList<QLabel*> FOptional;
  foundation::TLinkedTranslator* FTexts;
};

}  // namespace shell
