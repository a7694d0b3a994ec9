/*
 * Answers the copy's questions about removable drives from the system's drive lists and the file
 * system.
 */
#include "order/burn/removable_drives.h"

#include <system_error>

#include "foundation/util/drive_kind.h"

namespace order {
namespace fs = std::filesystem;

std::vector<fs::path> TRemovableDrives::List() const {
  return foundation::ListDrivesOfKind(foundation::dkRemovable);
}

std::vector<fs::path> TRemovableDrives::Unmounted() const {
  return foundation::ListUnmountedRemovable();
}

int64_t TRemovableDrives::FreeSpace(const fs::path& drive) const {
  std::error_code error;
  const fs::space_info space = fs::space(drive, error);
  // An unreadable drive counts as having no space, which makes the copy pass over it instead of
  // failing.
  return error ? 0 : static_cast<int64_t>(space.available);
}

}  // namespace order
