/*
 * Builds and runs a modal form whose input lives in two places: the edit widgets and the
 * TMailFields inside FForm. Execute starts the form, copies its name, phone and mail into the
 * edits, and runs the dialog. TakeFields copies the other way, before the check on sending and
 * again after the dialog closes. The same widgets serve each showing, so Execute resets whatever
 * must not carry over.
 */
#include "shell/ui/start/wnd_mail.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/unhandled.h"

namespace shell {

namespace {

QLineEdit* Field(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  return field;
}

}  // namespace

TWNDMail::TWNDMail()
    : FName(Field(this, "EName")),
      FPhone(Field(this, "EPhone")),
      FMail(Field(this, "EMail")),
      FComment(new QPlainTextEdit(this)),
      FTexts(new foundation::TLinkedTranslator(*this, "TWNDMail")) {
  setObjectName(QStringLiteral("WNDMail"));
  setFixedSize(396, 396);
  FComment->setObjectName(QStringLiteral("MComment"));
  FComment->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FComment->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* page = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Atención"), this);
  title->setObjectName(QStringLiteral("TabAtencion"));
  page->addWidget(title);
  auto* form = new QFormLayout;
  const std::pair<const char*, QLineEdit*> lines[] = {
      {"Tu Nombre:", FName},
      {"Tu teléfono:", FPhone},
      {"Tu dirección de E-mail de contacto:", FMail},
  };
  for (const auto& [text, field] : lines) {
    auto* row = new QHBoxLayout;
    row->addWidget(field);
    auto* optional = new QLabel(QStringLiteral("(opcional)"), this);
    // The number is the list's size before the append, so the three labels become LOptional0,
    // LOptional1 and LOptional2.
    optional->setObjectName(QStringLiteral("LOptional%1").arg(FOptional.size()));
    FOptional.append(optional);
    row->addWidget(optional);
    // The captions hold accented letters, so they are decoded as UTF-8; the Latin-1 decoding used
    // for object names would split the é of "teléfono" into two characters.
    form->addRow(QString::fromUtf8(text), row);
  }
  form->addRow(QStringLiteral("Tu comentario:"), FComment);
  page->addLayout(form);
  auto* buttons = new QHBoxLayout;
  auto* send = new QPushButton(QStringLiteral("Enviar"), this);
  send->setObjectName(QStringLiteral("BSend"));
  auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
  cancel->setObjectName(QStringLiteral("JvXPButton1"));
  buttons->addWidget(send);
  buttons->addWidget(cancel);
  page->addLayout(buttons);
  connect(send, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("TWNDMail.BSendClick", [&] { BSendClick(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
  foundation::TSkinDataLoader::ApplySkin(*this);
}

int TWNDMail::Execute(const std::string& title, bool required, const std::string& name,
                      const std::string& phone, const std::string& mail) {
  FTexts->FollowUserLanguage();
  setWindowTitle(QString::fromStdString(title));
  for (QLabel* label : FOptional) label->setVisible(!required);
  // Begin must precede the setText calls, which read the form's fields and not the arguments.
  FForm.Begin(required, name, phone, mail);
  FName->setText(QString::fromStdString(FForm.Fields.Name));
  FPhone->setText(QString::fromStdString(FForm.Fields.Phone));
  FMail->setText(QString::fromStdString(FForm.Fields.Mail));
  FComment->clear();
  const int result = foundation::DialogRunner().ExecModal(*this);
  // Cancelling does not pass through BSendClick, so the edits are read here for Fields() to match
  // what was on screen however the dialog ended.
  TakeFields();
  // Escape or the window's close button ends the dialog with QDialog's own rejected result, so
  // whatever is not kSend is reported as kCancel.
  return result == TMailForm::kSend ? TMailForm::kSend : TMailForm::kCancel;
}

void TWNDMail::TakeFields() {
  FForm.Fields = {FName->text().toStdString(), FPhone->text().toStdString(),
                  FMail->text().toStdString(), FComment->toPlainText().toStdString()};
}

// The edits are read first because MissingField looks at FForm, not at the widgets. When it
// returns a message, the method leaves without calling done, so the dialog stays open with the
// typed text intact.
void TWNDMail::BSendClick() {
  TakeFields();
  if (const std::optional<std::string> missing = FForm.MissingField()) {
    foundation::DialogRunner().MessageDlg(QString::fromStdString(*missing),
                                          foundation::TMsgDlgType::mtInformation, QMessageBox::Ok,
                                          this);
    return;
  }
  done(FForm.SendResult());
}

void TWNDMail::JvXPButton1Click() { done(TMailForm::kCancel); }

}  // namespace shell
