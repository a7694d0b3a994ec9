#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

std::string ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);

// The source tree's folder of checked-in fixtures.
std::filesystem::path FixturesDir();

}  // namespace testsupport
