/*
 * Tells the user about a new program version and, when the link is clicked, downloads the
 * installer, starts it and closes with kStop. ShowVersion stores the address and size and runs the
 * dialog; the click handler downloads synchronously while IdHTTPWork updates the bar and keeps the
 * window painting. A failed download goes to Failed, which opens the address in a browser instead.
 * The cancel button is the one way to end with kContinue.
 */
#include "shell/ui/form_msg_new_version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "foundation/settings/app_folders.h"
#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/util/util.h"
#include "platform/unhandled.h"
#include "shell/update/download_progress.h"
#include "shell/update/installer_download.h"

namespace shell {
namespace {

// The bar counts per mille: its int range cannot hold sizes past 2 GB.
constexpr int kBarSteps = 1000;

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

// The bar and the two labels take FProgressPanel as their parent, so the class has to declare
// FProgressPanel before them: members are initialised in declaration order. Qt deletes the
// children with their parent.
TFormMsgNewVersion::TFormMsgNewVersion()
    : FMandatory(Label(this, "lblMandatory")),
      FOptional(Label(this, "lblOptional")),
      FLink(Button(this, "spSkinLinkLabel1",
                   QStringLiteral(" Pulse sobre este enlace para descargar la nueva versión"))),
      FCancel(Button(this, "BCancel", QStringLiteral("No actualizar por ahora"))),
      FProgressPanel(new QWidget(this)),
      FProgress(new QProgressBar(FProgressPanel)),
      FWaiting(Label(FProgressPanel, "Animate1")),
      FProgressText(Label(FProgressPanel, "lblProgress")) {
  setObjectName(QStringLiteral("FormMsgNewVersion"));
  FProgressPanel->setObjectName(QStringLiteral("PProgress"));
  FProgress->setObjectName(QStringLiteral("ProgressBar1"));
  FLink->setFlat(true);
  auto* page = new QVBoxLayout(this);
  auto* title = Label(this, "TabAtencion");
  title->setText(QStringLiteral("Atención"));
  page->addWidget(title);
  page->addWidget(FMandatory);
  page->addWidget(FOptional);
  page->addWidget(FLink);
  auto* progress = new QVBoxLayout(FProgressPanel);
  progress->addWidget(FProgress);
  progress->addWidget(FProgressText);
  progress->addWidget(FWaiting);
  page->addWidget(FProgressPanel);
  page->addWidget(FCancel);
  // The handler runs through RunGuarded because an exception must not travel out of a slot into
  // Qt's event loop.
  connect(FLink, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TFormMsgNewVersion.spSkinLinkLabel1Click",
                         [&] { spSkinLinkLabel1Click(); });
  });
  connect(FCancel, &QPushButton::clicked, this, [this] { BCancelClick(); });
  // RunInstaller, TargetFolder and PublicKey get their defaults here and are read when the link is
  // clicked, so replacing them before the click takes effect. This default hands the file to the
  // desktop's own handler.
  RunInstaller = [](const std::filesystem::path& file) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
  };
  TargetFolder = foundation::TAppFolders::GetTempDir();
  PublicKey = [] { return TInstallerDownload::InstalledPublicKey(); };
  FormCreate();
}

// The window is created on first use, which needs a running QApplication. It is never deleted, so
// no widget destructor runs during static destruction after QApplication is gone.
TFormMsgNewVersion& TFormMsgNewVersion::GetInstance() {
  static TFormMsgNewVersion* instance = new TFormMsgNewVersion();
  return *instance;
}

// Both message texts are filled once here; ShowVersion later makes one of them visible.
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
  FProgressPanel->hide();
  FWaiting->setText(QStringLiteral("..."));
  FWaiting->hide();
  FProgress->setRange(0, kBarSteps);
  foundation::TSkinDataLoader::ApplySkin(*this);
}

int TFormMsgNewVersion::ShowVersion(const std::string& url, int64_t announcedBytes,
                                    bool mandatory) {
  // Stored before the dialog runs, because the link's handler and the progress report read them
  // while it is open.
  FUrl = url;
  FAnnouncedBytes = announcedBytes;
  FMandatory->setVisible(mandatory);
  FOptional->setVisible(!mandatory);
  // A mandatory version offers no way to go on: what remains is the download or closing the
  // window, and both end in kStop.
  FCancel->setVisible(!mandatory);
  // Closing the window stops the program as its cancel result.
  return foundation::DialogRunner().ExecModal(*this) == kContinue ? kContinue : kStop;
}

void TFormMsgNewVersion::BCancelClick() { done(kContinue); }

void TFormMsgNewVersion::spSkinLinkLabel1Click() {
  // The download handles events while it runs, so cancel is hidden and the link disabled to keep a
  // second click from interfering.
  FCancel->hide();
  FLink->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FProgressPanel->show();
  // Lets the progress panel appear before Run blocks this handler.
  QCoreApplication::processEvents();
  const std::filesystem::path file = TargetFolder / foundation::TAppFolders::GetApplicationName();
  try {
    // The key is fetched inside the try block, so a failure to get it ends in Failed like a failed
    // download.
    TInstallerDownload download(FUrl, FAnnouncedBytes, file, PublicKey());
    download.OnProgress = [this](int64_t position) { IdHTTPWork(position); };
    // Started right before the transfer, so the elapsed seconds cover the download alone.
    FStarted.start();
    download.Run();
  } catch (const std::exception& error) {
    Failed(error.what());
    return;
  }
  // Each path undoes the wait cursor once: here after success, in Failed otherwise. Qt stacks
  // override cursors, so a missing or extra restore would show.
  QApplication::restoreOverrideCursor();
  RunInstaller(file);
  done(kStop);
}

// Puts the reason into the window's caption and leaves the download to the browser. The result is
// kStop even for an optional version.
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

void TFormMsgNewVersion::IdHTTPWork(int64_t position) {
  const int64_t maximum = FAnnouncedBytes;
  // Multiplying first in 64 bits keeps the fraction: 3000000000 of 4000000000 bytes gives 750. An
  // unknown size of 0 leaves the bar at 0 and avoids the division.
  FProgress->setValue(maximum > 0 ? int(position * kBarSteps / maximum) : 0);
  // The timer is invalid until it has been started, and then 0 seconds are passed on.
  const double seconds = FStarted.isValid() ? double(FStarted.elapsed()) / 1000.0 : 0.0;
  FProgressText->setText(
      QString::fromStdString(TDownloadProgress::Label(position, maximum, seconds)));
  // The waiting label stays hidden until the position counts as finishing.
  if (TDownloadProgress::Finishing(position, maximum)) FWaiting->show();
  QCoreApplication::processEvents();
}

}  // namespace shell
