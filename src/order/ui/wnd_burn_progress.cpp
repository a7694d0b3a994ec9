/*
 * Shows a modal window while a disc or removable drive is written, with the status, a percentage
 * bar and a list of drives that is read again every five seconds while the window is visible.
 * Opening it resets the status and bar, fills the list and blocks in a modal loop until the dialog
 * is done. Meanwhile its owner feeds it through the IOrderWriterHost calls, and the Cancel button
 * only passes the click on. The removable variant differs in its texts, icon and drive source.
 */
#include "order/ui/wnd_burn_progress.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ui/dialog_runner.h"
#include "foundation/ui/named_control.h"
#include "foundation/util/drive_kind.h"
#include "platform/unhandled.h"

namespace order {
namespace fs = std::filesystem;

TWNDBurnProgress::TWNDBurnProgress()
    : TWNDBurnProgress(
          {QStringLiteral("Grabando CD..."), QStringLiteral("Grabando CD / DVD"),
           QStringLiteral("Estos son los dispositivos CD/DVDROM en su sistema.\nPuede que no "
                          "todos los dispositivos tengan capacidad de escritura."),
           QApplication::style()->standardIcon(QStyle::SP_DriveCDIcon)},
          [] { return foundation::ListDrivesOfKind(foundation::dkCDROM); }) {
  setObjectName(QStringLiteral("WNDBurnProgress"));
}

// The list, label and bar are made without a parent; adding them to the page's layout below hands
// them to the page, which deletes them with the window. The timer is only set up here, since
// showEvent starts it.
TWNDBurnProgress::TWNDBurnProgress(const TTexts& texts, TDriveList drives)
    : FDrives(std::move(drives)),
      FDriveIcon(texts.DriveIcon),
      FDriveList(foundation::NamedControl(new QListWidget, "lvDrives")),
      FStatus(foundation::NamedControl(new QLabel, "lblStatus")),
      FBar(foundation::NamedControl(new QProgressBar, "pbProgress")),
      FScan(new QTimer(this)) {
  setWindowTitle(texts.Caption);
  setModal(true);
  FDriveList->setViewMode(QListView::IconMode);
  FDriveList->setIconSize(QSize(32, 32));
  FBar->setRange(0, 100);
  auto* cancel = foundation::NamedControl(new QPushButton(QStringLiteral("Cancelar")), "btnCancel");
  // The click leaves the window open: the owner stops its work and then calls CloseProgress. With
  // no OnCancel set, the click does nothing.
  connect(cancel, &QPushButton::clicked, this, [this] {
    platform::RunGuarded("TWNDBurnProgress.Cancel", [&] {
      if (OnCancel) OnCancel();
    });
  });
  FScan->setInterval(5000);
  connect(FScan, &QTimer::timeout, this,
          [this] { platform::RunGuarded("TWNDBurnProgress.Scan", [&] { ScanDrives(); }); });

  auto* pager = new QTabWidget(this);
  auto* page = new QWidget;
  pager->addTab(page, texts.Page);
  auto* column = new QVBoxLayout(page);
  column->addWidget(new QLabel(texts.Intro));
  column->addWidget(FDriveList);
  column->addWidget(FStatus);
  column->addWidget(FBar);
  column->addWidget(cancel, 0, Qt::AlignRight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(pager);
}

int TWNDBurnProgress::ShowProgress(const QString& text) {
  FStatus->setText(text);
  FBar->setValue(0);
  // The timer first fires five seconds after the window is shown, so without this call the list
  // would start out empty or stale.
  ScanDrives();
  return foundation::DialogRunner().ExecModal(*this);
}

void TWNDBurnProgress::CloseProgress() {
  // Queued, so done runs from the event loop after the caller's handler has returned, and not in
  // the middle of it. It ends the modal loop that ShowProgress waits in.
  QMetaObject::invokeMethod(
      this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
}

bool TWNDBurnProgress::Confirm(const std::string& question) {
  return foundation::DialogRunner().MessageDlg(
             QString::fromStdString(question), foundation::TMsgDlgType::mtConfirmation,
             QMessageBox::Yes | QMessageBox::No, this) == QMessageBox::Yes;
}

void TWNDBurnProgress::Tell(const std::string& message) {
  foundation::DialogRunner().MessageDlg(QString::fromStdString(message),
                                        foundation::TMsgDlgType::mtInformation, QMessageBox::Ok,
                                        this);
}

void TWNDBurnProgress::ShowProgress(int percent, const std::string& status) {
  FBar->setValue(percent);
  FStatus->setText(QString::fromStdString(status));
  // Paints the new text at once, so it appears even if the event loop does not get to run before
  // the next step.
  FStatus->repaint();
}

void TWNDBurnProgress::showEvent(QShowEvent* event) {
  FScan->start();
  QDialog::showEvent(event);
}

void TWNDBurnProgress::hideEvent(QHideEvent* event) {
  FScan->stop();
  QDialog::hideEvent(event);
}

void TWNDBurnProgress::ScanDrives() {
  FDriveList->clear();
  // Each item adds itself to the list passed as its parent, which then owns it; clear deletes the
  // items of the previous scan.
  for (const fs::path& drive : FDrives())
    new QListWidgetItem(FDriveIcon, QString::fromStdString(drive.string()), FDriveList);
}

TWNDBurnRemovableProgress::TWNDBurnRemovableProgress(TDriveList drives)
    : TWNDBurnProgress(
          {QStringLiteral("Grabando dispositivo removible"),
           QStringLiteral("Grabando dispositivo removible"),
           QStringLiteral("Estos son los dispositivos removibles de su sistema.\nPuede que los "
                          "dispositivos USB no se muestren hasta que no sean conectados."),
           QApplication::style()->standardIcon(QStyle::SP_DriveFDIcon)},
          std::move(drives)) {
  setObjectName(QStringLiteral("WNDBurnRemovableProgress"));
}

}  // namespace order
