#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace packages {

// The bytes of a file that is expected to be small (an index, a settings text); EPackageError
// before reading when it holds more than maxBytes.
std::string ReadSmallFile(const std::filesystem::path& file, int64_t maxBytes);

}  // namespace packages
