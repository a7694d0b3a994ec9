/*
 * Shows how far a download has come while the download itself occupies the calling thread. Start()
 * stores the size and starts the clock, and Show() then takes running totals, not increments. Both
 * process pending events, so user input can reach other handlers in the middle of a download.
 */
#include "shell/ui/update/download_progress_panel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "shell/update/download_progress.h"

namespace shell {

namespace {

// The bar counts per mille: its int range cannot hold sizes past 2 GB.
constexpr int kBarSteps = 1000;

}  // namespace

TDownloadProgressPanel::TDownloadProgressPanel(QWidget* parent, const TNames& names)
    : QWidget(parent),
      FBar(new QProgressBar(this)),
      FText(new QLabel(this)),
      FWaiting(new QLabel(QStringLiteral("..."), this)) {
  setObjectName(QString::fromLatin1(names.Panel));
  FBar->setObjectName(QString::fromLatin1(names.Bar));
  FText->setObjectName(QString::fromLatin1(names.Text));
  FText->setWordWrap(true);
  FWaiting->setObjectName(QString::fromLatin1(names.Waiting));
  FBar->setRange(0, kBarSteps);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FBar);
  layout->addWidget(FText);
  layout->addWidget(FWaiting);
  FWaiting->hide();
}

void TDownloadProgressPanel::Start(int64_t maximum) {
  FMaximum = maximum;
  FBar->setValue(0);
  FText->clear();
  FWaiting->hide();
  FStarted.start();
  show();
  QCoreApplication::processEvents();
}

void TDownloadProgressPanel::Show(int64_t position) {
  // With 1,500,000 of 6,000,000 bytes the bar stands at 250 of 1000. The product is formed in 64
  // bits before the division; an unknown size of 0 keeps the bar empty and avoids dividing by
  // zero.
  FBar->setValue(FMaximum > 0 ? int(position * kBarSteps / FMaximum) : 0);
  const double seconds = FStarted.isValid() ? double(FStarted.elapsed()) / 1000.0 : 0.0;
  FText->setText(QString::fromStdString(TDownloadProgress::Label(position, FMaximum, seconds)));
  if (TDownloadProgress::Finishing(position, FMaximum)) FWaiting->show();
  QCoreApplication::processEvents();
}

}  // namespace shell
