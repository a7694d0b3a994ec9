#pragma once

#include <QObject>
#include <QString>
#include <string>

namespace foundation {

// The program's error display: a failure that an event handler, a timer or a queued call
// caught (platform::RunGuarded) is written to standard error and shown to the user in an
// error box with its message, once the event loop runs again; failures that come while a box
// shows go to standard error alone. Failures of worker threads show on the thread that made
// the display. Installed as the exception reporter for its lifetime.
class TErrorDisplay : public QObject {
  Q_OBJECT

 public:
  TErrorDisplay();
  ~TErrorDisplay() override;
  TErrorDisplay(const TErrorDisplay&) = delete;
  TErrorDisplay& operator=(const TErrorDisplay&) = delete;

 private:
  void Report(const std::string& where, const std::string& message);
  void Show(const QString& message);

  bool FShowing = false;
};

}  // namespace foundation
