#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pbtool {

// The progress of a long operation on stderr, one line that rewrites itself, shown only when
// stderr is a terminal: redirected output and logs stay free of it.
//
//   TProgress progress("importing");
//   sfs.OnFileProgress = [&](const std::string& name, double p) { progress.Show(p, name); };
class TProgress {
 public:
  explicit TProgress(std::string what);
  ~TProgress();
  TProgress(const TProgress&) = delete;
  TProgress& operator=(const TProgress&) = delete;

  void Show(double percent, std::string_view detail = {});
  void Show(int64_t done, int64_t total, std::string_view detail = {});

 private:
  std::string FWhat;
  bool FTerminal;
  bool FShown = false;
};

}  // namespace pbtool
