/*
 * Writes repeatable binary test files and reads them back, holding the whole content in memory
 * each time.
 */
#include "bench_files.h"

#include <fstream>
#include <string>

namespace bench {

void WriteRandomFile(const std::filesystem::path& file, size_t size, uint64_t seed) {
  std::string bytes(size, '\0');
  // The + 1 gives seed 0 a non-zero start: from zero, xorshift would stay at zero and fill the
  // file with zero bytes.
  uint64_t state = seed * 0x9E3779B97F4A7C15ull + 1;
  for (char& byte : bytes) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    byte = static_cast<char>(state);
  }
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

std::string ReadWholeFile(const std::filesystem::path& file) {
  std::string bytes(std::filesystem::file_size(file), '\0');
  std::ifstream(file, std::ios::binary)
      .read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

}  // namespace bench
