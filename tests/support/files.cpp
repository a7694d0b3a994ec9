/*
 * Reads and writes whole files in binary mode, throwing when one cannot be opened or a write
 * fails, and builds the fixtures path from the PB_SOURCE_DIR macro.
 */
#include "support/files.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed open also leaves the stream in a failed state, so this one check covers both steps.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path FixturesDir() {
  return std::filesystem::path(PB_SOURCE_DIR) / "tests" / "fixtures";
}

}  // namespace testsupport
