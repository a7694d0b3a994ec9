#pragma once

#include <filesystem>

namespace bench {

// Puts the process-wide work base back as it found it when it goes, wherever the benchmark that
// holds it points the base meanwhile: benchmarks run in any order, interleaved with the others.
class TWorkBaseScope {
 public:
  TWorkBaseScope();
  // Points the work base at base for as long as it lives.
  explicit TWorkBaseScope(const std::filesystem::path& base);
  ~TWorkBaseScope();
  TWorkBaseScope(const TWorkBaseScope&) = delete;
  TWorkBaseScope& operator=(const TWorkBaseScope&) = delete;

 private:
  std::filesystem::path FSaved;
};

}  // namespace bench
