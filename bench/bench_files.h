#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace bench {

// A file of size pseudo-random bytes (xorshift from seed), its folders made: data that no codec
// or compressor shortens.
void WriteRandomFile(const std::filesystem::path& file, size_t size, uint64_t seed);
// The file's bytes.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace bench
