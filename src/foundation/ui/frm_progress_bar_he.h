#pragma once

#include <QDialog>
#include <chrono>
#include <functional>

class QLabel;
class QProgressBar;
class QTabWidget;

namespace foundation {

class TJvXPButton;
class TTitlebar;

// The progress window of long operations: a title, a bar and, when cancelling is offered, a
// Cancel button and a time line. Callers show and hide it; it keeps its bounds, title and
// position between uses.
class TFRMProgressBarHE : public QDialog {
  Q_OBJECT

 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;

  explicit TFRMProgressBarHE(QWidget* owner = nullptr);

  void SetMin(int value);
  void SetMax(int value);
  int GetMax() const;
  int GetPosition() const;
  // Sets the title, repainted at once when the window is visible.
  void SetTitle(const QString& text);
  // Shows value modulo the maximum (when above 0); lets pending messages run at most once
  // every 3 seconds while the window is visible.
  void SetPosition(int value);
  // Shows or hides the Cancel button and the time line; the bar fits the room left.
  void SetCancelable(bool cancelable);

  void BcancelClick();

  QTabWidget* AdvOfficePager1;
  QWidget* Ptitulo;
  TTitlebar* Titlebar1;
  QLabel* LTime2;
  TJvXPButton* BCancel;
  QProgressBar* ProgressBar2;
  QLabel* Ltitulo;

  // The time of the last message pump.
  std::chrono::steady_clock::time_point LastPump;
  // The clock and the message pump in use; tests replace them.
  TClock Clock = std::chrono::steady_clock::now;
  std::function<void()> ProcessMessages;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The program's progress window, made on the first call; each call lets pending messages run
// once and shows the cancel controls or not.
TFRMProgressBarHE& GetProgressBarHE(bool cancelable);

}  // namespace foundation
