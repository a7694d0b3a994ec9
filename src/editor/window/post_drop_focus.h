#pragma once

#include <array>
#include <functional>
#include <memory>

#include "editor/window/resource_drops.h"
#include "platform/timer.h"

namespace editor {

// The one-tick timers that move the focus into a dropped text box: run from a timer, the
// focus comes once the drop has finished.
class TPostDropFocus {
 public:
  static constexpr int kIntervalMs = 100;

  TPostDropFocus();
  void Start(TDropFocus focus);
  bool Pending(TDropFocus focus) const;

  // The property editor shows "Ajustes" with the new shape's text selected.
  std::function<void(TDropFocus focus)> OnFocus;

 private:
  static constexpr size_t kTimerCount = 3;
  static size_t Index(TDropFocus focus) { return static_cast<size_t>(focus) - 1; }
  void Tick(TDropFocus focus);

  std::array<std::unique_ptr<platform::TTimer>, kTimerCount> FTimers;
};

}  // namespace editor
