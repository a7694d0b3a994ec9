#pragma once

#include <filesystem>

namespace testsupport {

// Leaves at path what the listening socket of a process that crashed leaves: a socket file that
// nobody listens on.
void LeaveDeadSocket(const std::filesystem::path& path);

}  // namespace testsupport
