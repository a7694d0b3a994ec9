#pragma once

#include <QDialog>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/wizard/new_version_prompt.h"

class QLabel;
class QPushButton;

namespace shell {

class TDownloadProgressPanel;

// Tells of a newer version and offers its installer: a mandatory update leaves no way on with
// this version; a verified installer is started and the program stops.
class TFormMsgNewVersion : public QDialog, public INewVersionPrompt {
  Q_OBJECT

 public:
  TFormMsgNewVersion();
  static TFormMsgNewVersion& GetInstance();

  int ShowVersion(const std::string& url, int64_t announcedBytes, bool mandatory) override;

  // The downloaded installer's start through the desktop's default handler; tests replace it.
  std::function<void(const std::filesystem::path&)> RunInstaller;
  // Where the installer goes (the package temporary folder by default).
  std::filesystem::path TargetFolder;
  // The Base64 Ed25519 key of the installer's signature (the installation's by default).
  std::function<std::string()> PublicKey;

  // The link and "No actualizar por ahora".
  void spSkinLinkLabel1Click();
  void BCancelClick();
  // The download's progress: bytes read so far.
  void IdHTTPWork(int64_t position);

 private:
  void FormCreate();
  void Failed(const std::string& reason);

  std::string FUrl;
  int64_t FAnnouncedBytes = 0;
  QLabel* FMandatory;
  QLabel* FOptional;
  QPushButton* FLink;
  QPushButton* FCancel;
  TDownloadProgressPanel* FProgress;
};

}  // namespace shell
