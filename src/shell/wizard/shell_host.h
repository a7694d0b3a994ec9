#pragma once

namespace shell {

// What the wizard controller asks of the application and its main window (the splash).
class IShellHost {
 public:
  virtual ~IShellHost() = default;
  // Asks the application to end; the caller's routine goes on to its end.
  virtual void Quit() = 0;
  virtual void ProcessMessages() = 0;
  // The hourglass cursor on or off.
  virtual void SetBusy(bool busy) = 0;
  // The splash loses its border and shrinks to nothing.
  virtual void ShrinkSplash() = 0;
};

}  // namespace shell
