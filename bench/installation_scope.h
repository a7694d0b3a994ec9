#pragma once

#include <filesystem>

#include "work_base_scope.h"

namespace bench {

// Points the process-wide installation folders at a benchmark's own for as long as it lives: the
// executable's folder (its secrets and start-up settings) and the work base. It puts back what
// was there before, so that benchmarks run in any order, interleaved, each with its own.
class TInstallationScope {
 public:
  TInstallationScope(const std::filesystem::path& executableDir,
                     const std::filesystem::path& workBase);
  ~TInstallationScope();
  TInstallationScope(const TInstallationScope&) = delete;
  TInstallationScope& operator=(const TInstallationScope&) = delete;

 private:
  TWorkBaseScope FWorkBase;
  std::filesystem::path FSavedExecutableDir;
};

}  // namespace bench
