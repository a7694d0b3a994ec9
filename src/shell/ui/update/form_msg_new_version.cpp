/*
 * Asks the user about a newer version and, when the link is clicked, downloads its installer and
 * starts it. ShowVersion() stores the address and size for the click handler and runs the dialog
 * until a handler ends it with a result. The download runs inside that handler, on the same
 * thread, and its progress callback keeps the window painting. Only the cancel button leads on
 * with the present version; a finished or failed download ends in kStop.
 */
#include "shell/ui/update/form_msg_new_version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/util/util.h"
#include "platform/unhandled.h"
#include "shell/ui/update/download_progress_panel.h"
#include "shell/update/installer_download.h"

namespace shell {
namespace {

QLabel* Label(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  return label;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

}  // namespace

TFormMsgNewVersion::TFormMsgNewVersion()
    : FMandatory(Label(this, "lblMandatory")),
      FOptional(Label(this, "lblOptional")),
      FLink(Button(this, "spSkinLinkLabel1",
                   QStringLiteral(" Pulse sobre este enlace para descargar la nueva versión"))),
      FCancel(Button(this, "BCancel", QStringLiteral("No actualizar por ahora"))),
      FProgress(new TDownloadProgressPanel(
          this, {"PProgress", "ProgressBar1", "lblProgress", "Animate1"})) {
  setObjectName(QStringLiteral("FormMsgNewVersion"));
  FLink->setFlat(true);
  auto* page = new QVBoxLayout(this);
  auto* title = Label(this, "TabAtencion");
  title->setText(QStringLiteral("Atención"));
  page->addWidget(title);
  page->addWidget(FMandatory);
  page->addWidget(FOptional);
  page->addWidget(FLink);
  page->addWidget(FProgress);
  page->addWidget(FCancel);
  connect(FLink, &QPushButton::clicked, this, [this] {
    // The handler can still throw outside its own try block, for example from RunInstaller, and an
    // exception must not pass through Qt's signal delivery.
    platform::RunGuarded("TFormMsgNewVersion.spSkinLinkLabel1Click",
                         [&] { spSkinLinkLabel1Click(); });
  });
  connect(FCancel, &QPushButton::clicked, this, [this] { BCancelClick(); });
  // These three defaults can be replaced after construction, since they are read only when the
  // link is clicked.
  RunInstaller = [](const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  };
  TargetFolder = foundation::TAppFolders::GetTempDir();
  PublicKey = [] { return TInstallerDownload::InstalledPublicKey(); };
  FormCreate();
}

// Made at the first call, which needs the application object to exist. It is never deleted, so no
// widget destructor runs after the application object has gone.
TFormMsgNewVersion& TFormMsgNewVersion::GetInstance() {
  static TFormMsgNewVersion* instance = new TFormMsgNewVersion();
  return *instance;
}

void TFormMsgNewVersion::FormCreate() {
  setWindowTitle(QStringLiteral("Atencion..."));
  setFixedSize(405, 294);
  const QString name = QString::fromStdString(foundation::TAppFolders::GetApplicationName());
  FMandatory->setText(QStringLiteral("Se dispone de una nueva versión de %1, que deberá ser "
                                     "descargada de nuestro servidor e instalarse nuevamente")
                          .arg(name));
  FOptional->setText(QStringLiteral("Se dispone de una nueva versión de %1, que puede ser "
                                    "descargada de nuestro servidor e instalarse nuevamente")
                         .arg(name));
  FProgress->hide();
  foundation::TSkinDataLoader::ApplySkin(*this);
}

int TFormMsgNewVersion::ShowVersion(const std::string& url, int64_t announcedBytes,
                                    bool mandatory) {
  FUrl = url;
  FAnnouncedBytes = announcedBytes;
  FMandatory->setVisible(mandatory);
  FOptional->setVisible(!mandatory);
  // Without this button a mandatory update offers no way to kContinue.
  FCancel->setVisible(!mandatory);
  // Closing the window stops the program as its cancel result.
  return foundation::DialogRunner().ExecModal(*this) == kContinue ? kContinue : kStop;
}

void TFormMsgNewVersion::BCancelClick() { done(kContinue); }

void TFormMsgNewVersion::spSkinLinkLabel1Click() {
  // Both buttons are put out of reach before the download begins: progress reports process events,
  // so a further click could otherwise start a second download inside the first or close the
  // dialog under it.
  FCancel->hide();
  FLink->setEnabled(false);
  // Qt keeps override cursors on a stack, so this one needs exactly one restore: below after
  // success, or in Failed().
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FProgress->Start(FAnnouncedBytes);
  const std::filesystem::path file = TargetFolder / foundation::TAppFolders::GetApplicationName();
  try {
    // The key is fetched inside the try block, so failing to read it ends like a failed download.
    TInstallerDownload download(FUrl, FAnnouncedBytes, file, PublicKey());
    download.OnProgress = [this](int64_t position) { IdHTTPWork(position); };
    download.Run();
  } catch (const std::exception& error) {
    Failed(error.what());
    return;
  }
  QApplication::restoreOverrideCursor();
  // Reached only when Run() returned without an exception.
  RunInstaller(file);
  done(kStop);
}

// Puts the reason in the caption and opens the installer's address in the browser, so the user can
// fetch it by hand. The result is kStop even when the update was optional.
void TFormMsgNewVersion::Failed(const std::string& reason) {
  QApplication::restoreOverrideCursor();
  setWindowTitle(QString::fromStdString(reason));
  try {
    foundation::TUtil::OpenInInternetExplorer(FUrl);
  } catch (const std::exception&) {
    // The caption already tells why; without a browser the user has the address nowhere else.
  }
  done(kStop);
}

void TFormMsgNewVersion::IdHTTPWork(int64_t position) { FProgress->Show(position); }

}  // namespace shell
