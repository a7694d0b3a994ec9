/*
 * Draws progress by rewriting one terminal line on stderr; the destructor ends that line only if
 * something was drawn.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace pbtool {

TProgress::TProgress(std::string what)
    : FWhat(std::move(what)), FTerminal(::isatty(STDERR_FILENO) == 1) {}

TProgress::~TProgress() {
  if (FShown) std::fputc('\n', stderr);
}

void TProgress::Show(double percent, std::string_view detail) {
  if (!FTerminal) return;
  // "\033[K" clears what a longer previous line left.
  std::fprintf(stderr, "\r%s %3.0f%% %.*s\033[K", FWhat.c_str(), percent,
               static_cast<int>(detail.size()), detail.data());
  std::fflush(stderr);
  FShown = true;
}

void TProgress::Show(int64_t done, int64_t total, std::string_view detail) {
  // A total of zero or less counts as finished, which also avoids dividing by zero; 50 of 200
  // gives 25.
  Show(total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0, detail);
}

}  // namespace pbtool
