/*
 * Offers a save from a repeating timer once enough time has passed since the stamp that Start and
 * Renew set.
 */
#include "editor/window/save_reminder.h"

#include <exception>

namespace editor {

TSaveReminder::TSaveReminder(ISaveReminderHost& host, TClock clock)
    : FHost(host), FClock(std::move(clock)), FTimer(platform::CreateTimer()), FStamp(FClock()) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(kIntervalMs);
  FTimer->OnTimer = [this] { Check(); };
}

void TSaveReminder::Start() {
  Renew();
  FTimer->SetInterval(kIntervalMs);
  FTimer->SetEnabled(true);
}

void TSaveReminder::Stop() { FTimer->SetEnabled(false); }

bool TSaveReminder::Due() const {
  // The cast drops the seconds: 15 min 59 s counts as 15 and is not due.
  return std::chrono::duration_cast<std::chrono::minutes>(FClock() - FStamp) >= kWait;
}

void TSaveReminder::Check() {
  // Returning without Renew keeps a due reminder pending, so the first unblocked tick offers it.
  if (FHost.ReminderBlocked() || !Due() || !FHost.ApplicationActive()) return;
  try {
    Offer();
  } catch (const std::exception&) {
    // A failing dialog only skips this reminder.
  }
  Renew();
}

void TSaveReminder::Offer() {
  if (!FHost.AlbumModified() || !FHost.AlertMayShow() || FHost.AlertVisible()) return;
  if (FHost.AskSaveNow()) FHost.SaveNow();
}

}  // namespace editor
