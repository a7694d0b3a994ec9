/*
 * Shows the progress of work whose caller reports through SetPosition. A busy caller keeps the
 * event loop from turning, so SetPosition itself lets events run now and then, which is also what
 * lets a click on Cancel arrive. Clock and LastPump carry that timing, and each show restarts it.
 * GetProgressBarHE hands out one shared window and sets its cancel layout for each use.
 */
#include "foundation/ui/frm_progress_bar_he.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/ui/jv_xp_button.h"
#include "foundation/ui/named_control.h"
#include "foundation/ui/skin_data_loader.h"
#include "foundation/ui/titlebar.h"

namespace foundation {
namespace {

// Bar widths in pixels from its left edge at 15: 193 ends at 208, short of the Cancel button at
// 234, while 289 ends at 304, over the place the hidden button leaves.
constexpr int kBarWithCancel = 193;
constexpr int kBarAlone = 289;
constexpr auto kPumpInterval = std::chrono::seconds(3);

}  // namespace

TFRMProgressBarHE::TFRMProgressBarHE(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint),
      ProcessMessages([] { QCoreApplication::processEvents(); }) {
  setObjectName(QStringLiteral("FRMProgressBarHE"));
  setWindowTitle(QStringLiteral("Progreso"));
  setFixedSize(343, 120);
  AdvOfficePager1 = NamedControl(new QTabWidget(this), "AdvOfficePager1");
  Ptitulo = NamedControl(new QWidget, "Ptitulo");
  AdvOfficePager1->addTab(Ptitulo, QStringLiteral("   "));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(AdvOfficePager1);

  Titlebar1 = new TTitlebar(*this);
  LTime2 = NamedControl(new QLabel(Ptitulo), "LTime2", {19, 56, 201, 33});
  LTime2->setWordWrap(true);
  BCancel = NamedControl(new TJvXPButton(Ptitulo), "BCancel", {234, 27, 87, 33});
  BCancel->setText(QStringLiteral("Cancelar"));
  ProgressBar2 = NamedControl(new QProgressBar(Ptitulo), "ProgressBar2", {15, 34, 209, 20});
  ProgressBar2->setTextVisible(false);
  Ltitulo = NamedControl(new QLabel(Ptitulo), "Ltitulo", {16, 15, 209, 15});
  Ltitulo->setWordWrap(true);
  connect(BCancel, &QPushButton::clicked, this, &TFRMProgressBarHE::BcancelClick);

  Titlebar1->SetVisible(false);
  TSkinDataLoader::ApplySkin(*this);
}

void TFRMProgressBarHE::SetMin(int value) { ProgressBar2->setMinimum(value); }
void TFRMProgressBarHE::SetMax(int value) { ProgressBar2->setMaximum(value); }
int TFRMProgressBarHE::GetMax() const { return ProgressBar2->maximum(); }
int TFRMProgressBarHE::GetPosition() const { return ProgressBar2->value(); }

void TFRMProgressBarHE::SetTitle(const QString& text) {
  Ltitulo->setText(text);
  // repaint() draws immediately; update() would wait for the event loop, which a busy caller may
  // not reach soon.
  if (isVisible()) Ltitulo->repaint();
}

void TFRMProgressBarHE::SetPosition(int value) {
  if (isVisible()) raise();
  const int max = GetMax();
  // With a maximum of 100, 250 shows as 50 and 100 as 0; a maximum of 0 skips the modulo, which
  // would divide by zero.
  ProgressBar2->setValue(max > 0 ? value % max : value);
  const auto now = Clock();
  if (now - LastPump < kPumpInterval) return;
  // Stored before the pump, so a handler that calls SetPosition again returns above instead of
  // pumping in turn.
  LastPump = now;
  if (isVisible()) ProcessMessages();
}

void TFRMProgressBarHE::SetCancelable(bool cancelable) {
  BCancel->setVisible(cancelable);
  LTime2->setVisible(cancelable);
  ProgressBar2->resize(cancelable ? kBarWithCancel : kBarAlone, ProgressBar2->height());
}

void TFRMProgressBarHE::BcancelClick() { close(); }

void TFRMProgressBarHE::showEvent(QShowEvent* event) {
  // Counts the interval from the show, so SetPosition does not pump in the first 3 seconds.
  LastPump = Clock();
  ProgressBar2->raise();
  ProgressBar2->setValue(0);
  raise();
  QDialog::showEvent(event);
}

// Lives until the program ends, like the application's other shared windows.
TFRMProgressBarHE& GetProgressBarHE(bool cancelable) {
  static TFRMProgressBarHE* window = new TFRMProgressBarHE;
  window->ProcessMessages();
  window->SetCancelable(cancelable);
  return *window;
}

}  // namespace foundation
