#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace foundation {

// One running process.
struct TProc {
  std::string ExeName;  // the executable's file name, at most 260 characters
  uint32_t ProcessId = 0;
};

// Appends one entry per running process (from /proc) and returns how many it appended; -1 when
// the process table cannot be read.
int GetProcessList(std::vector<TProc>& list);

}  // namespace foundation
