/*
 * Offers a manual for download and, on the user's click, fetches it within that click handler
 * while a panel shows the progress. The owner calls SetDownload first and ShowDownload next,
 * because the click reads the stored address and size. The same window can be shown repeatedly, so
 * ShowDownload puts back everything an earlier download changed.
 */
#include "shell/ui/manual/form_msg_new_pdf_version.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/linked_translator.h"
#include "foundation/ui/skin_data_loader.h"
#include "platform/file_ops.h"
#include "platform/unhandled.h"
#include "shell/manual/manual_download.h"
#include "shell/ui/update/download_progress_panel.h"
#include "shell/update/http_file_download.h"

namespace shell {

TFormMsgNewPDFVersion::TFormMsgNewPDFVersion(std::filesystem::path manualFile)
    : FManualFile(std::move(manualFile)),
      FText(new QLabel(this)),
      FLink(new QPushButton(this)),
      FCancel(new QPushButton(this)),
      FProgress(new TDownloadProgressPanel(this, {"P1", "ProgressBar", "LMB", "WaitingP"})),
      FTexts(new foundation::TLinkedTranslator(*this, "TFormMsgNewPDFVersion")) {
  setObjectName(QStringLiteral("FormMsgNewPDFVersion"));
  setWindowTitle(QStringLiteral("Atención"));
  FText->setObjectName(QStringLiteral("L1"));
  FText->setWordWrap(true);
  FLink->setObjectName(QStringLiteral("L2"));
  FLink->setFlat(true);
  FCancel->setObjectName(QStringLiteral("BCancel"));
  auto* page = new QVBoxLayout(this);
  page->addWidget(FText);
  page->addWidget(FLink);
  page->addWidget(FProgress);
  page->addWidget(FCancel);
  // The panel stays hidden until L2Click starts it with the expected size.
  FProgress->hide();
  connect(FLink, &QPushButton::clicked, this,
          [this] { platform::RunGuarded("TFormMsgNewPDFVersion.L2Click", [&] { L2Click(); }); });
  connect(FCancel, &QPushButton::clicked, this, [this] { BCancelClick(); });
  foundation::TSkinDataLoader::ApplySkin(*this);
}

void TFormMsgNewPDFVersion::SetDownload(const std::string& url, int64_t expectedBytes) {
  FUrl = url;
  FExpectedBytes = expectedBytes;
}

int TFormMsgNewPDFVersion::ShowDownload(bool noLocalManual) {
  FTexts->FollowUserLanguage();
  setWindowTitle(QStringLiteral("Atención"));
  // An earlier L2Click left the decline button hidden and the link disabled, and may have replaced
  // the title with an error text; without this reset a second showing would offer no working
  // button.
  FProgress->hide();
  FCancel->show();
  FLink->setEnabled(true);
  if (noLocalManual) {
    FText->setText(QStringLiteral("Pulse en el siguiente enlace para descargar el manual"));
    FLink->setText(QStringLiteral("Empezar la descarga"));
    FCancel->setText(QStringLiteral("Cancelar"));
  } else {
    FText->setText(
        QStringLiteral("Se dispone de una nueva versión del manual, que puede ser "
                       "descargada de nuestro servidor."));
    FLink->setText(QStringLiteral(" Pulse sobre este enlace para descargar la nueva versión"));
    FCancel->setText(QStringLiteral("No actualizar por ahora"));
  }
  return foundation::DialogRunner().ExecModal(*this);
}

// kDeclined has the same value, 1, as QDialog::Accepted, so compare the result with this class's
// constants. Leaving with Escape gives 0, which is neither of them.
void TFormMsgNewPDFVersion::BCancelClick() { done(kDeclined); }

void TFormMsgNewPDFVersion::L2Click() {
  // From here until done() the window offers neither a way to decline nor a second start of the
  // download.
  FCancel->hide();
  FLink->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  FProgress->Start(FExpectedBytes);
  TManualDownload download(FUrl, FExpectedBytes, FManualFile);
  // The callback holds this window, which is sound because the download is a local object and ends
  // before the handler returns.
  download.OnProgress = [this](int64_t position) { IdHTTPWork(position); };
  try {
    download.Run();
  } catch (const EDownloadError& error) {
    setWindowTitle(QString::fromStdString(error.what()));
  } catch (const platform::EFileWriteError&) {
    foundation::DialogRunner().MessageDlg(
        QStringLiteral("No se pudo actualizar el manual. Compruebe permisos de escritura."),
        foundation::TMsgDlgType::mtError, QMessageBox::Ok, this);
  }
  QApplication::restoreOverrideCursor();
  // Both caught errors arrive here too, so kDownloadTried does not say that the file was replaced;
  // the caller has to look at the file itself.
  done(kDownloadTried);
}

void TFormMsgNewPDFVersion::IdHTTPWork(int64_t position) { FProgress->Show(position); }

}  // namespace shell
