#include "shell/projects/project_shortcuts.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

namespace {

std::string CollapseDoubledSeparators(std::string text) {
  for (const char* doubled : {"\\\\", "//"})
    for (size_t at; (at = text.find(doubled)) != std::string::npos;) text.erase(at, 1);
  return text;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
  std::error_code ignored;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ignored);
}

// Mount points in /proc/mounts escape blanks and tabs as octal "\040", "\011".
std::string UnescapeMountPoint(const std::string& field) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    const std::string digits = field.substr(i + 1, 3);
    if (field[i] == '\\' && digits.size() == 3 &&
        digits.find_first_not_of("01234567") == std::string::npos) {
      text += char(std::stoi(digits, nullptr, 8));
      i += 3;
    } else {
      text += field[i];
    }
  }
  return text;
}

}  // namespace

std::vector<TShortcut> TProjectShortcuts::Extra(const TShortcutFolders& folders,
                                                const std::string& applicationName,
                                                const std::vector<std::string>& recentFolders) {
  std::vector<TShortcut> entries{{kDocuments, folders.Documents},
                                 {kProjects + applicationName, folders.Projects},
                                 {kDesktop, folders.Desktop}};
  for (const std::string& recent : recentFolders) {
    const fs::path folder = CollapseDoubledSeparators(recent);
    std::error_code ignored;
    if (!fs::is_directory(folder, ignored) || SameFolder(folder, folders.Documents) ||
        SameFolder(folder, folders.Projects) || SameFolder(folder, folders.Desktop))
      continue;
    entries.push_back({folder.string(), folder, true});
  }
  return entries;
}

std::vector<fs::path> TProjectShortcuts::Drives(const fs::path& mountTable) {
  std::vector<fs::path> drives{"/"};
  std::ifstream table(mountTable);
  for (std::string line; std::getline(table, line);) {
    std::istringstream fields(line);
    std::string device, point;
    if (!(fields >> device >> point) || device.rfind("/dev/", 0) != 0) continue;
    const fs::path mount = UnescapeMountPoint(point);
    if (mount != "/" && std::find(drives.begin(), drives.end(), mount) == drives.end())
      drives.push_back(mount);
  }
  return drives;
}

std::optional<size_t> TProjectShortcuts::DriveOf(const fs::path& path,
                                                 const std::vector<fs::path>& drives) {
  std::optional<size_t> best;
  const fs::path normal = path.lexically_normal();
  for (size_t i = 0; i < drives.size(); ++i) {
    const fs::path relative = normal.lexically_relative(drives[i]);
    const bool inside = !relative.empty() && *relative.begin() != "..";
    if (inside && (!best || drives[i].string().size() > drives[*best].string().size())) best = i;
  }
  return best;
}

fs::path TProjectShortcuts::MruFile(const fs::path& tempDir) {
  return fs::path(tempDir.string() + "MRU.dat");
}

}  // namespace shell
