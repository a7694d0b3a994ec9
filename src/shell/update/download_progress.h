#pragma once

#include <cstdint>
#include <string>

namespace shell {

// The texts of the installer download's progress: amounts in megabytes with two decimals and
// the remaining time at the speed so far. Sizes are 64-bit: installers pass 2 GB.
class TDownloadProgress {
 public:
  // Empty while no time has passed or nothing was read.
  static std::string RemainingText(int64_t position, int64_t maximum, double elapsedSeconds);
  // The label: the amounts and the remaining time, or "Finalizando descarga..." at the end.
  static std::string Label(int64_t position, int64_t maximum, double elapsedSeconds);
  static bool Finishing(int64_t position, int64_t maximum) { return position >= maximum; }
  // (bytes div 1024) / 1024 with two decimals.
  static std::string Megabytes(int64_t bytes);
};

}  // namespace shell
