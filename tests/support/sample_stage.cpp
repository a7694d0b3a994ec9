/*
 * Runs the staging script through bash, the tool's path first and the target folder second, each
 * in single quotes so that spaces in a path survive.
 */
#include "support/sample_stage.h"

#include <cstdlib>
#include <string>

namespace testsupport {

namespace fs = std::filesystem;

int StageSample(const fs::path& dist, const fs::path& pbtool) {
  const fs::path script = fs::path(PB_SOURCE_DIR) / "tests" / "support" / "stage_sample.sh";
  const std::string command =
      "bash '" + script.string() + "' '" + pbtool.string() + "' '" + dist.string() + "' 2>&1";
  return std::system(command.c_str());
}

}  // namespace testsupport
