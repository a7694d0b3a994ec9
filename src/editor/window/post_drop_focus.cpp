/*
 * Start arms the timer of one focus, and its tick 100 ms later reports that focus through OnFocus.
 */
#include "editor/window/post_drop_focus.h"

namespace editor {

TPostDropFocus::TPostDropFocus() {
  for (size_t i = 0; i < kTimerCount; ++i) {
    FTimers[i] = platform::CreateTimer();
    FTimers[i]->SetEnabled(false);
    FTimers[i]->SetInterval(kIntervalMs);
    // Slot i serves the enum value i + 1, the reverse of Index: slot 0 is MemoText and slot 2
    // BubbleText.
    const auto focus = static_cast<TDropFocus>(i + 1);
    FTimers[i]->OnTimer = [this, focus] { Tick(focus); };
  }
}

void TPostDropFocus::Start(TDropFocus focus) {
  if (focus != TDropFocus::None) FTimers[Index(focus)]->SetEnabled(true);
}

bool TPostDropFocus::Pending(TDropFocus focus) const {
  return focus != TDropFocus::None && FTimers[Index(focus)]->Enabled();
}

void TPostDropFocus::Tick(TDropFocus focus) {
  // Stopping first makes it a single tick and lets OnFocus start the same focus again.
  FTimers[Index(focus)]->SetEnabled(false);
  if (OnFocus) OnFocus(focus);
}

}  // namespace editor
