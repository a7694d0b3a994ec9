#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;

namespace shell {

// The progress of a download in the shell's download windows: the bar, the amounts with the
// remaining time, and the waiting sign once the last byte arrived.
class TDownloadProgressPanel : public QWidget {
  Q_OBJECT

 public:
  // The object names of the panel, its bar, its text and its waiting sign.
  struct TNames {
    const char* Panel;
    const char* Bar;
    const char* Text;
    const char* Waiting;
  };
  TDownloadProgressPanel(QWidget* parent, const TNames& names);

  // A new download of `maximum` bytes starts now.
  void Start(int64_t maximum);
  // Bytes read so far; pending events are processed, so the window keeps painting.
  void Show(int64_t position);

 private:
  int64_t FMaximum = 0;
  QElapsedTimer FStarted;
  QProgressBar* FBar;
  QLabel* FText;
  QLabel* FWaiting;
};

}  // namespace shell
