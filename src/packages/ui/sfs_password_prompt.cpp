/*
 * Answers the container's password callback with a modal Qt dialog, through two references.
 */
#include "packages/ui/sfs_password_prompt.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QString>

#include "packages/container/single_file_system.h"

namespace packages {

void InstallPasswordPrompt(TSingleFileSystem& fileSystem, QWidget* parent) {
  // The handler keeps the raw parent pointer, so the widget must outlive it.
  fileSystem.OnPassword = [parent](const std::string& fileName, std::string& password,
                                   bool& cancel) {
    bool accepted = false;
    const QString text = QInputDialog::getText(
        parent, QStringLiteral("Password for \"%1\"").arg(QString::fromStdString(fileName)),
        QStringLiteral("Enter password: "), QLineEdit::Password, QString(), &accepted);
    cancel = !accepted;
    // After a cancel the caller's password stays as it was.
    if (accepted) password = text.toStdString();
  };
}

}  // namespace packages
