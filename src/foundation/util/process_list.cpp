/*
 * Walks /proc, where each process has a folder named by its id, and pairs that id with the name of
 * its executable. Entries with other names are passed over.
 */
#include "foundation/util/process_list.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace foundation {
namespace fs = std::filesystem;
namespace {

constexpr size_t kMaxExeName = 260;

bool ParsePid(const std::string& name, uint32_t& pid) {
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
  // The whole name must be a number that fits: "12ab" stops at "a" and is refused.
  return error == std::errc() && end == name.data() + name.size();
}

// The executable's file name; the kernel's short command name when the link cannot be read
// (another user's process, a kernel thread).
std::string ExeNameOf(const fs::path& processDir) {
  std::error_code error;
  const fs::path exe = fs::read_symlink(processDir / "exe", error);
  std::string name;
  if (!error) {
    name = exe.filename().string();
  } else {
    // When this file cannot be read either, as when the process has just ended, the name stays
    // empty and the entry is still listed.
    std::ifstream comm(processDir / "comm");
    std::getline(comm, name);
  }
  if (name.size() > kMaxExeName) name.resize(kMaxExeName);
  return name;
}

}  // namespace

int GetProcessList(std::vector<TProc>& list) {
  std::error_code error;
  fs::directory_iterator processes("/proc", error);
  // Nothing has been appended at this point, so the list is unchanged.
  if (error) return -1;
  int added = 0;
  for (const fs::directory_entry& entry : processes) {
    uint32_t pid = 0;
    if (!ParsePid(entry.path().filename().string(), pid)) continue;
    list.push_back({ExeNameOf(entry.path()), pid});
    ++added;
  }
  return added;
}

}  // namespace foundation
