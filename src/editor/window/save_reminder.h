#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/timer.h"

namespace editor {

// What the reminder asks of the editor window at each check.
class ISaveReminderHost {
 public:
  virtual ~ISaveReminderHost() = default;
  // A long operation runs (hourglass cursor), the window is disabled, the menu item "Mostrar
  // recordatorio de grabación del proyecto" is unchecked or no album is open.
  virtual bool ReminderBlocked() const = 0;
  virtual bool ApplicationActive() const = 0;
  virtual bool AlbumModified() const = 0;
  // False once "No volver a mostrar advertencia" is ticked or the informational alerts are off.
  virtual bool AlertMayShow() const = 0;
  virtual bool AlertVisible() const = 0;
  // The modal dialog; true for "Guardar ahora".
  virtual bool AskSaveNow() = 0;
  // The "Guardar" command, which reports its own failures.
  virtual void SaveNow() = 0;
};

// The one-minute check that offers to save after 16 whole minutes with unsaved changes. The
// clock is injectable so that tests step minutes on a manual timer.
class TSaveReminder {
 public:
  using TClock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr int kIntervalMs = 60000;
  static constexpr std::chrono::minutes kWait{16};

  explicit TSaveReminder(ISaveReminderHost& host, TClock clock = std::chrono::system_clock::now);
  TSaveReminder(const TSaveReminder&) = delete;
  TSaveReminder& operator=(const TSaveReminder&) = delete;

  void Start();
  void Stop();
  bool Running() const { return FTimer->Enabled(); }
  // After each save decision: the next reminder waits the whole time again.
  void Renew() { FStamp = FClock(); }
  // One tick of the timer.
  void Check();

 private:
  bool Due() const;
  void Offer();

  ISaveReminderHost& FHost;
  TClock FClock;
  std::unique_ptr<platform::TTimer> FTimer;
  std::chrono::system_clock::time_point FStamp;
};

}  // namespace editor
