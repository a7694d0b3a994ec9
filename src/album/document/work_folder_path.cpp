/*
 * Resolves a name against the canonical working folder and leaves the containment decision to
 * platform::ContainedPath, whose refusal becomes an empty result.
 */
#include "album/document/work_folder_path.h"

#include <string>
#include <system_error>

#include "platform/contained_path.h"

namespace album {

namespace fs = std::filesystem;

std::optional<fs::path> PathInWorkFolder(const fs::path& workFolder, std::string_view name) {
  if (workFolder.empty()) return std::nullopt;
  std::error_code error;
  const fs::path base = fs::weakly_canonical(workFolder, error);
  if (error) return std::nullopt;
  fs::path relative = fs::path(std::string(name));
  // With base /a/b, the absolute name /a/b/x.png becomes x.png, while /a/c.png becomes ../c.png
  // for ContainedPath to judge.
  if (relative.is_absolute()) relative = relative.lexically_normal().lexically_relative(base);
  try {
    return platform::ContainedPath(base, relative.generic_string());
  } catch (const platform::EUnsafePath&) {
    return std::nullopt;
  }
}

}  // namespace album
