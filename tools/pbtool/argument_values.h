#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Values read from the command line. A malformed one throws UsageError naming what it reads.
namespace pbtool {

// A decimal whole number from least to most.
int64_t WholeNumber(std::string_view text, std::string_view what, int64_t least, int64_t most);

// Operands that must name an existing file or folder; a failure names what is missing, before a
// library reports it in its own terms (or makes the folder).
void RequireFile(const std::filesystem::path& file);
void RequireFolder(const std::filesystem::path& folder);

// The first lines of a secret file ("-" reads stdin), so that passwords never stand on the
// command line where other users could read them. Missing lines are empty; a file that cannot be
// read is an error naming it.
std::vector<std::string> ReadSecretLines(const std::string& file, size_t count);
std::string ReadSecretFile(const std::string& file);

}  // namespace pbtool
