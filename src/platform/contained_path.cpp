/*
 * Turns a stored name into a path below a base folder or throws EUnsafePath. ContainedRelativePath
 * looks at the text alone; ContainedPath runs it first and then checks each part on disk. Both
 * report through Refuse, which quotes the name as it was stored.
 */
#include "platform/contained_path.h"

#include <string>
#include <system_error>

namespace platform {
namespace {

[[noreturn]] void Refuse(std::string_view stored) {
  throw EUnsafePath("The name \"" + std::string(stored) + "\" leaves its folder");
}

}  // namespace

std::filesystem::path ContainedRelativePath(std::string_view stored) {
  if (stored.empty() || stored.front() == '/' || stored.front() == '\\' ||
      stored.find('\0') != std::string_view::npos) {
    Refuse(stored);
  }
  std::filesystem::path result;
  size_t start = 0;
  // A trailing separator leaves start equal to the size, which gives one last empty part that is
  // dropped: "a//./b/" becomes a/b.
  while (start <= stored.size()) {
    size_t end = stored.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = stored.size();
    const std::string_view part = stored.substr(start, end - start);
    if (part == ".." || part.find(':') != std::string_view::npos) Refuse(stored);
    if (!part.empty() && part != ".") result /= std::string(part);
    start = end + 1;
  }
  if (result.empty()) Refuse(stored);
  return result;
}

std::filesystem::path ContainedPath(const std::filesystem::path& base, std::string_view stored) {
  const std::filesystem::path relative = ContainedRelativePath(stored);
  std::filesystem::path path = base;
  auto it = relative.begin();
  while (it != relative.end()) {
    path /= *it;
    const bool last = ++it == relative.end();
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::symlink_status(path, ec);
    // Tested before ec, because the call may set ec for a missing path too.
    if (st.type() == std::filesystem::file_type::not_found) continue;
    const bool allowed = st.type() == std::filesystem::file_type::directory ||
                         (last && st.type() == std::filesystem::file_type::regular);
    if (ec || !allowed) Refuse(stored);
  }
  return path;
}

}  // namespace platform
