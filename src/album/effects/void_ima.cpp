/*
 * Manages the placeholder picture's path, while the picture itself is held by TAlertOverlays and
 * shared between the instances.
 */
#include "album/effects/void_ima.h"

#include <mutex>

#include "album/effects/alert_overlays.h"
#include "foundation/settings/app_folders.h"

namespace album {

namespace {

std::mutex placeholderLock;
// Empty means that no other path was set, and the program's own picture applies.
std::string placeholderPath;

}  // namespace

std::string TVoidIma::GetDefGenericVoidImaPath() {
  return (foundation::TAppFolders::ExecutableDir() / ".." / "recursos" / "udocument" /
          "voidima.png")
      .lexically_normal()
      .string();
}

std::string TVoidIma::GetDefVoidImaPath() {
  std::lock_guard lock(placeholderLock);
  // GetDefGenericVoidImaPath runs with the lock held here, so it must not take the lock itself.
  return placeholderPath.empty() ? GetDefGenericVoidImaPath() : placeholderPath;
}

const platform::TBitmap32* TVoidIma::Overlay() const { return TAlertOverlays::Placeholder(); }

void TVoidIma::SetDefVoidImaPath(const std::string& path) {
  TAlertOverlays::LoadPlaceholder(path);
  // The program's own picture is not pinned: it stays the one beside the program.
  const bool generic = path == GetDefGenericVoidImaPath();
  // The picture is loaded before this point, so the lock covers the path alone.
  std::lock_guard lock(placeholderLock);
  placeholderPath = generic ? std::string() : path;
}

}  // namespace album
