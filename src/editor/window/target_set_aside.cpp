/*
 * Keeps the old file under a random sibling name until Commit or the destructor settles its fate.
 */
#include "editor/window/target_set_aside.h"

#include "platform/file_ops.h"

namespace editor {

namespace fs = std::filesystem;

TTargetSetAside::TTargetSetAside(fs::path target) : FTarget(std::move(target)) {
  std::error_code error;
  if (!fs::exists(FTarget, error)) return;
  fs::path aside = FTarget;
  aside += ".aside-" + platform::RandomNameSuffix(8);
  platform::FileOps().Rename(FTarget, aside);
  FAside = aside;
}

TTargetSetAside::~TTargetSetAside() {
  // Empty when no target existed or Commit has run: nothing to put back.
  if (FAside.empty()) return;
  // With an error code, a failed restore does not throw from the destructor.
  std::error_code error;
  fs::remove(FTarget, error);
  fs::rename(FAside, FTarget, error);
}

void TTargetSetAside::Commit() {
  if (FAside.empty()) return;
  platform::FileOps().Remove(FAside);
  FAside.clear();
}

}  // namespace editor
