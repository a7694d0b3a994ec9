#pragma once

#include <functional>

namespace sources {

// Tells a model's busy handler (the window's hourglass) of blocking work for the lifetime of
// the object, and keeps the model's own flag; nested uses restore the outer state.
class TBusySignal {
 public:
  TBusySignal(const std::function<void(bool busy)>& handler, bool& flag)
      : FHandler(handler), FFlag(flag), FWas(flag) {
    Set(true);
  }
  ~TBusySignal() { Set(FWas); }
  TBusySignal(const TBusySignal&) = delete;
  TBusySignal& operator=(const TBusySignal&) = delete;

 private:
  void Set(bool busy) {
    FFlag = busy;
    if (FHandler) FHandler(busy);
  }
  const std::function<void(bool)>& FHandler;
  bool& FFlag;
  bool FWas;
};

}  // namespace sources
