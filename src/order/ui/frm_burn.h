#pragma once

#include <QDialog>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "order/burn/burn_project.h"
#include "order/burn/removable_drives.h"

class QLineEdit;
class QPushButton;

namespace foundation {
class TLinkedTranslator;
}

namespace order {

class TOrderWriter;
class TWNDBurnProgress;

// "Grabar pedido en CD o memoria": the customer's contact data, then the saved project and the
// customer file burnt to a blank disc or copied to a removable drive, each with its progress
// window. The decisions are TBurnProject's.
class TFrmBurn : public QDialog {
  Q_OBJECT

 public:
  // discAddresses and drives: the disc drives and removable drives to use instead of the
  // system's (tests).
  explicit TFrmBurn(
      std::vector<std::string> discAddresses = {},
      std::shared_ptr<const TRemovableDrives> drives = std::make_shared<TRemovableDrives>());
  ~TFrmBurn() override;

  // The fields from the customer file, then the window modally; the result is
  // TBurnProject::kKeepEditor, also after a successful burn or copy. The controller never shows
  // the window in batch mode.
  int ShowBurnDialog(const std::filesystem::path& projectFile,
                     const std::filesystem::path& customerFile, bool batchMode);

  // Shortens the threads' waits by this factor (tests).
  void SetTimeScale(double scale) { FTimeScale = scale; }

  // When the window closes (the controller switches the document's page repaint on again).
  std::function<void()> OnClosed;

  void StartDiscBurn();
  void StartDriveCopy();
  void CancelBurn();
  void CancelCopy();

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;
  void done(int result) override;

 private:
  void Start(TBurnProject::TChannel channel);
  void Cancel(TBurnProject::TChannel channel);
  void OnDone(TBurnProject::TChannel channel);
  void ReadFields();
  void ShowFields();
  void UpdateButtons();
  void Tell(const QString& text);

  std::vector<std::string> FDiscAddresses;
  std::shared_ptr<const TRemovableDrives> FDrives;
  TBurnProject FProject;
  std::unique_ptr<TWNDBurnProgress> FProgress;
  std::unique_ptr<TOrderWriter> FWriter;
  double FTimeScale = 1.0;
  std::vector<QLineEdit*> FFields;
  QPushButton* FBurnDisc;
  QPushButton* FBurnDrive;
  foundation::TLinkedTranslator* FTexts;
};

// The one burn window, created on first use.
TFrmBurn& GetFrmBurn();

}  // namespace order
