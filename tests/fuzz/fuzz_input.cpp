/*
 * Sets up the private folder in which a fuzzed reader finds its input file and leaves its output,
 * and checks afterwards that nothing strayed. The folder's name holds the process id, so parallel
 * runs do not meet, while inputs within one process reuse it in turn.
 */
#include "fuzz_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fuzzing {

namespace fs = std::filesystem;

TFuzzInput::TFuzzInput(const uint8_t* data, size_t size, const std::string& name)
    : FFolder(fs::temp_directory_path() / ("pb_fuzz_" + std::to_string(getpid()))),
      FFile(FFolder / name),
      // Deep below the folder, so that names climbing out of it land where they are seen.
      FOutput(FFolder / "a" / "b" / "out") {
  fs::remove_all(FFolder);
  fs::create_directories(FOutput);
  std::ofstream(FFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

TFuzzInput::~TFuzzInput() {
  // The overload with an error code keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  fs::remove_all(FFolder, error);
}

void TFuzzInput::RequireNothingWrittenOutside() const {
  for (auto it = fs::recursive_directory_iterator(FFolder); it != fs::end(it); ++it) {
    const fs::path& path = it->path();
    if (path == FOutput) {
      it.disable_recursion_pending();
      continue;
    }
    if (path != FFile && path != FFolder / "a" && path != FFolder / "a" / "b")
      Finding("written outside the output folder: " + path.string());
  }
}

void Finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

}  // namespace fuzzing
