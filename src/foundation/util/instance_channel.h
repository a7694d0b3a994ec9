#pragma once

#include <functional>

namespace foundation {

// The link between copies of the program: the first copy listens and raises its window when a
// later copy asks (the window program implements it over a local socket).
class IInstanceChannel {
 public:
  virtual ~IInstanceChannel() = default;
  // Starts listening; onRaise runs for every request. False when listening failed.
  virtual bool Listen(std::function<void()> onRaise) = 0;
  // Asks the listening copy to raise its window; false when none answered.
  virtual bool RequestRaise() = 0;
};

}  // namespace foundation
