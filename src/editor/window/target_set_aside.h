#pragma once

#include <filesystem>

namespace editor {

// Moves an existing save target out of the way for a save under its name, so that a failed
// save can put it back: Commit deletes the old file once the new one is whole; without Commit
// the destructor removes what the failed save left and renames the old file back.
//
//   TTargetSetAside aside(target);
//   save(target);
//   aside.Commit();
class TTargetSetAside {
 public:
  explicit TTargetSetAside(std::filesystem::path target);
  ~TTargetSetAside();
  TTargetSetAside(const TTargetSetAside&) = delete;
  TTargetSetAside& operator=(const TTargetSetAside&) = delete;

  void Commit();

 private:
  std::filesystem::path FTarget;
  std::filesystem::path FAside;
};

}  // namespace editor
