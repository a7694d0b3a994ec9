#pragma once

#include <QObject>
#include <string>
#include <vector>

namespace platform {

// Ends the process the moment the first of its windows is exposed on the screen, for timing a
// program's start from its launch to its first window (bench/startup_bench.cpp): nothing after
// that point runs, not even the destructors.
class TFirstWindowExit : public QObject {
 public:
  // The command-line argument that asks for it.
  static constexpr char kArgument[] = "--exit-at-first-window";

  // When the arguments hold kArgument, takes it out and watches the application's windows.
  // Call it once the application object exists.
  static void InstallIfAsked(std::vector<std::string>& arguments);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace platform
