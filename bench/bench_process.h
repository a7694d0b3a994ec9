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
// The reference of the thumbnail paths: the files dealt out over that many vipsthumbnail
// processes of one thread each, run at once, each thumbnail at most size pixels a side, written
// by the output pattern ("<folder>/%s.v"); true when every process succeeded.
bool VipsThumbnails(const std::vector<std::string>& files, size_t processes, int size,
                    const std::string& pattern);

}  // namespace bench
