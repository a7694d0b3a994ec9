#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/wizard/manual_service.h"

namespace shell {

class TFormMsgNewPDFVersion;
class TWNDViewManual;

// The user manual "manual.pdf" beside the executable: its version is checked against the
// lab's service (unless asked to skip), a different one is offered for download, and the
// manual then shows in the viewer.
class TQtManualService : public IManualService {
 public:
  explicit TQtManualService(std::filesystem::path executableDir);
  ~TQtManualService() override;

  void SetManualService(const std::string& scheme, const std::vector<std::string>& servers,
                        const std::string& servicePath, const std::string& distributorId) override;
  bool OpenManual(bool skipCheck) override;

  std::filesystem::path ManualFile() const { return FExecutableDir / "manual.pdf"; }
  TFormMsgNewPDFVersion& DownloadWindow();
  TWNDViewManual& Viewer();

 private:
  // True when the download window ended with a download tried.
  bool CheckManualVersion(const std::string& localVersion);

  std::filesystem::path FExecutableDir;
  std::string FScheme;
  std::vector<std::string> FServers;
  std::string FServicePath;
  std::string FDistributorId;
  std::unique_ptr<TFormMsgNewPDFVersion> FDownload;
  std::unique_ptr<TWNDViewManual> FViewer;
};

}  // namespace shell
