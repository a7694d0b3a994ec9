#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

// A decoder of the connection logs of its own (Crypto++ directly): each line Base64 of RC4
// under the SHA-1 of the pass string, restarted every line.
std::vector<std::string> RawLogLines(const std::filesystem::path& file);
std::vector<std::string> DecodeLog(const std::filesystem::path& file, const std::string& pass);

}  // namespace shell
