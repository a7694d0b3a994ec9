#include "support/sample_stage.h"

#include <cstdlib>
#include <string>

namespace testsupport {

namespace fs = std::filesystem;

int StageSample(const fs::path& dist, const fs::path& pbtool) {
  const fs::path sources = PB_SOURCE_DIR;
  fs::create_directories(dist / "bin");
  for (const char* file : {"connect.cfg", "secrets.cfg"})
    fs::copy_file(sources / "resources" / file, dist / "bin" / file);
  fs::copy(sources / "resources" / "XMLSOAP", dist / "bin" / "XMLSOAP",
           fs::copy_options::recursive);
  fs::copy(sources / "resources" / "recursos", dist / "recursos", fs::copy_options::recursive);
  const std::string command = "bash '" + (sources / "tools" / "stage-sample.sh").string() + "' '" +
                              pbtool.string() + "' '" + dist.string() + "' 2>&1";
  return std::system(command.c_str());
}

}  // namespace testsupport
