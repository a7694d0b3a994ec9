/*
 * Runs dialogs modally and returns their result. MessageDlg builds a message box on the stack,
 * takes its icon and caption from the message type, relabels its buttons in Spanish and returns
 * the one that ended it. The relabelling must come before exec(), which blocks until the box
 * closes.
 */
#include "foundation/ui/qt_dialog_runner.h"

#include <QAbstractButton>
#include <QDialog>
#include <utility>

namespace foundation {
namespace {

// The message-box texts of the skin's resource strings.
QString Caption(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return QStringLiteral("Advertencia");
    case TMsgDlgType::mtError:
      return QStringLiteral("Error");
    case TMsgDlgType::mtInformation:
      return QStringLiteral("Información");
    case TMsgDlgType::mtConfirmation:
      return QStringLiteral("Confirmación");
  }
  return {};
}

QMessageBox::Icon Icon(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtWarning:
      return QMessageBox::Warning;
    case TMsgDlgType::mtError:
      return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
      return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
      return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

constexpr std::pair<QMessageBox::StandardButton, const char*> kButtonTexts[] = {
    {QMessageBox::Yes, "&Si"},
    {QMessageBox::No, "&No"},
    {QMessageBox::Ok, "Aceptar"},
    {QMessageBox::Cancel, "Cancelar"},
    {QMessageBox::Abort, "&Abortar"},
    {QMessageBox::Retry, "&Reintentar"},
    {QMessageBox::Ignore, "&Ignorar"},
    {QMessageBox::YesToAll, "&Si a todo"},
    {QMessageBox::NoToAll, "N&o a todo"},
    {QMessageBox::Help, "&Ayuda"},
    {QMessageBox::Open, "&Abrir"},
    {QMessageBox::Save, "&Guardar"},
    {QMessageBox::Close, "Cerrar"},
};

}  // namespace

int TQtDialogRunner::ExecModal(QDialog& dialog) { return dialog.exec(); }

QMessageBox::StandardButton TQtDialogRunner::MessageDlg(const QString& text, TMsgDlgType type,
                                                        QMessageBox::StandardButtons buttons,
                                                        QWidget* parent) {
  QMessageBox box(Icon(type), Caption(type), text, buttons, parent);
  // box.button() returns null for a button the caller did not ask for; with Yes and No, only those
  // two entries change a label.
  for (const auto& [button, label] : kButtonTexts)
    if (QAbstractButton* shown = box.button(button)) shown->setText(QString::fromUtf8(label));
  // exec() returns the chosen standard button's value as an int, hence the cast.
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace foundation
