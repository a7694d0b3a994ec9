#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/safe_file.h"

namespace sources {

// Copies files into a folder all or none: each copy is written beside its target first; Commit
// puts them in place, keeping a link to every file it replaces until all are in, and after a
// failure puts the old files back and removes the new ones. Without Commit nothing changes.
class TStagedCopies {
 public:
  TStagedCopies() = default;
  ~TStagedCopies();
  TStagedCopies(const TStagedCopies&) = delete;
  TStagedCopies& operator=(const TStagedCopies&) = delete;

  void Stage(const std::filesystem::path& source, const std::filesystem::path& target);
  void Commit();

 private:
  struct TCopy {
    std::unique_ptr<platform::TSafeFile> File;
    std::filesystem::path Backup;  // empty when the target was new
    bool InPlace = false;
  };
  void RollBack();
  void DropBackups();

  std::vector<TCopy> FCopies;
};

}  // namespace sources
