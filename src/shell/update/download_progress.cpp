/*
 * Turns the byte counts and elapsed time of a download into the Spanish text shown beside its
 * progress.
 */
#include "shell/update/download_progress.h"

#include <cstdio>

#include "foundation/lang/decimal_text.h"

namespace shell {

std::string TDownloadProgress::Megabytes(int64_t bytes) {
  // The integer division drops the bytes beyond the last whole kilobyte: 1573000 bytes are 1536
  // KB, hence 1.5 MB.
  return foundation::DecimalText(double(bytes / 1024) / 1024.0, 2);
}

std::string TDownloadProgress::RemainingText(int64_t position, int64_t maximum,
                                             double elapsedSeconds) {
  const double speed = elapsedSeconds > 0 ? double(position) / 1024.0 / elapsedSeconds : 0.0;
  if (speed <= 0) return {};
  // The speed is the average since the start: 10 MB in 20 seconds is 512 KB/s, so 40 MB more take
  // 80 seconds, shown as 0 h, 1 min, 20 sec.
  const int64_t r = int64_t(double(maximum - position) / 1024.0 / speed);
  char text[96];
  std::snprintf(text, sizeof text, "%2lld: h. %2lld: min. %2lld sec.", (long long)(r / 3600),
                (long long)((r / 60) % 60), (long long)(r % 60));
  return text;
}

std::string TDownloadProgress::Label(int64_t position, int64_t maximum, double elapsedSeconds) {
  if (Finishing(position, maximum)) return "Finalizando descarga...";
  return "(" + Megabytes(position) + " de " + Megabytes(maximum) + " MB descargados)   Quedan " +
         RemainingText(position, maximum, elapsedSeconds);
}

}  // namespace shell
