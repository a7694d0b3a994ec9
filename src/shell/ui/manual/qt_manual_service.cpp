/*
 * Runs the whole path from the local file's version through the service's offer and the download
 * to the viewer. SetManualService supplies what the check needs, so it comes before an OpenManual
 * that does not skip the check. Both windows are created on first use and kept for later calls.
 */
#include "shell/ui/manual/qt_manual_service.h"

#include <QApplication>

#include "platform/ui/web_module_loader.h"
#include "shell/manual/manual_check.h"
#include "shell/manual/pdf_mod_date.h"
#include "shell/ui/manual/form_msg_new_pdf_version.h"
#include "shell/ui/manual/wnd_view_manual.h"

namespace shell {

TQtManualService::TQtManualService(std::filesystem::path executableDir)
    : FExecutableDir(std::move(executableDir)) {}

// Defined here, where both window classes are complete, as the unique_ptr members need for
// deletion.
TQtManualService::~TQtManualService() = default;

void TQtManualService::SetManualService(const std::string& scheme,
                                        const std::vector<std::string>& servers,
                                        const std::string& servicePath,
                                        const std::string& distributorId) {
  FScheme = scheme;
  FServers = servers;
  FServicePath = servicePath;
  FDistributorId = distributorId;
}

TFormMsgNewPDFVersion& TQtManualService::DownloadWindow() {
  if (!FDownload) FDownload = std::make_unique<TFormMsgNewPDFVersion>(ManualFile());
  return *FDownload;
}

TWNDViewManual& TQtManualService::Viewer() {
  if (!FViewer) FViewer = std::make_unique<TWNDViewManual>();
  return *FViewer;
}

bool TQtManualService::CheckManualVersion(const std::string& localVersion) {
  const std::optional<TManualOffer> offer =
      TManualCheck(FScheme, FServers, FServicePath, FDistributorId).Ask(localVersion);
  // Without an offer the download window is not even created.
  if (!offer) return false;
  DownloadWindow().SetDownload(offer->Url, offer->SizeBytes);
  // An empty version, as passed when there is no local file, selects the texts for a first manual.
  return DownloadWindow().ShowDownload(localVersion.empty()) ==
         TFormMsgNewPDFVersion::kDownloadTried;
}

bool TQtManualService::OpenManual(bool skipCheck) {
  std::error_code error;
  // The error_code overload reports a failing file query as false instead of throwing.
  const bool present = std::filesystem::is_regular_file(ManualFile(), error);
  const std::string version = present ? TPdfModDate::Read(ManualFile()) : std::string();
  bool renewed = false;
  if (!skipCheck) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    renewed = CheckManualVersion(version);
    QApplication::restoreOverrideCursor();
  }
  // Looked up again, because the download may just have created the file, or the user may have
  // declined with none there.
  if (!std::filesystem::is_regular_file(ManualFile(), error)) return false;
  const std::unique_ptr<platform::IPdfDocument> document =
      platform::TWebModuleLoader::Get().NewPdfDocument();
  if (!document->Load(QString::fromStdString(ManualFile().string()))) return false;
  // The document can be local because ShowManual is modal and drops its pointer before returning.
  Viewer().ShowManual(*document, renewed);
  return true;
}

}  // namespace shell
