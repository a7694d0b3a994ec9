#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <string>

class QLabel;
class QPushButton;

namespace foundation {
class TLinkedTranslator;
}

namespace shell {

class TDownloadProgressPanel;

// "Atención": offers the manual the lab's service names and downloads it over the one beside
// the executable, with its progress. A failed download leaves the old manual.
class TFormMsgNewPDFVersion : public QDialog {
  Q_OBJECT

 public:
  // The window's results: the customer declined, or a download was tried (whatever came of it).
  static constexpr int kDeclined = 1, kDownloadTried = 2;

  explicit TFormMsgNewPDFVersion(std::filesystem::path manualFile);

  void SetDownload(const std::string& url, int64_t expectedBytes);
  // The texts for a first manual or for a newer one; then the window modally.
  int ShowDownload(bool noLocalManual);

  // "Empezar la descarga" (L2) and the decline button.
  void L2Click();
  void BCancelClick();
  void IdHTTPWork(int64_t position);

 private:
  std::filesystem::path FManualFile;
  std::string FUrl;
  int64_t FExpectedBytes = 0;
  QLabel* FText;
  QPushButton* FLink;
  QPushButton* FCancel;
  TDownloadProgressPanel* FProgress;
  foundation::TLinkedTranslator* FTexts;
};

}  // namespace shell
