#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <filesystem>
#include <functional>
#include <vector>

#include "order/burn/order_writer.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QTimer;

namespace order {

// "Grabando CD...": the modal progress window of the disc burn. It lists the machine's drives
// of its kind, shows the thread's status and progress, asks and tells for it, and hands
// "Cancelar" to its owner.
class TWNDBurnProgress : public QDialog, public IOrderWriterHost {
  Q_OBJECT

 public:
  using TDriveList = std::function<std::vector<std::filesystem::path>()>;

  TWNDBurnProgress();

  // Status = text, bar 0, the drive list at once, then modally until CloseProgress.
  int ShowProgress(const QString& text);
  // Closes the window from the owner's termination event, after the event has run.
  void CloseProgress();

  bool Confirm(const std::string& question) override;
  void Tell(const std::string& message) override;
  void ShowProgress(int percent, const std::string& status) override;

  std::function<void()> OnCancel;

 protected:
  struct TTexts {
    QString Caption, Page, Intro;
    QIcon DriveIcon;
  };
  TWNDBurnProgress(const TTexts& texts, TDriveList drives);

  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void ScanDrives();

  TDriveList FDrives;
  QIcon FDriveIcon;
  QListWidget* FDriveList;
  QLabel* FStatus;
  QProgressBar* FBar;
  QTimer* FScan;
};

// "Grabando dispositivo removible": the same for the copy to a removable drive.
class TWNDBurnRemovableProgress : public TWNDBurnProgress {
  Q_OBJECT

 public:
  explicit TWNDBurnRemovableProgress(TDriveList drives);
};

}  // namespace order
