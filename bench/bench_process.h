#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// Starts a reference program, the first argument looked up on PATH; -1 when it cannot start.
pid_t StartProcess(const std::vector<std::string>& args);
// Waits for a started program; true when it exited with 0.
bool Succeeded(pid_t child);
// Runs a reference program to its end; true when it started and exited with 0.
bool RunProcess(const std::vector<std::string>& args);

}  // namespace bench
