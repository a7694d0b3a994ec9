/*
 * Replaces a group of files so that a failure can be undone. Stage writes each new file in full
 * without touching its target; Commit then puts them in place one by one, keeping a backup of each
 * target that existed. If a step throws, the targets are rolled back, otherwise the backups are
 * dropped.
 */
#include "sources/clipart/staged_copies.h"

#include <fstream>

#include "platform/file_ops.h"

namespace sources {

namespace fs = std::filesystem;

TStagedCopies::~TStagedCopies() = default;

void TStagedCopies::Stage(const fs::path& source, const fs::path& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw platform::EFileWriteError("cannot read " + source.string());
  auto file = std::make_unique<platform::TSafeFile>(target);
  char buffer[1 << 16];
  // The last read fails for being short but still delivers bytes: 70000 bytes arrive as 65536 and
  // 4464, and the next read gives 0 and ends the loop.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    file->Write(buffer, static_cast<size_t>(in.gcount()));
  if (in.bad()) throw platform::EFileWriteError("cannot read " + source.string());
  FCopies.push_back({std::move(file), {}, false});
}

void TStagedCopies::Commit() {
  try {
    for (TCopy& copy : FCopies) {
      const fs::path& target = copy.File->Target();
      std::error_code error;
      if (fs::exists(target, error)) {
        copy.Backup = target.parent_path() /
                      ("." + target.filename().string() + "." + platform::RandomNameSuffix(8));
        // A link leaves the target in place until the commit replaces it.
        platform::FileOps().Link(target, copy.Backup);
      }
      // The rename may have happened when a later step of the commit fails.
      copy.InPlace = true;
      copy.File->Commit();
    }
  } catch (...) {
    RollBack();
    throw;
  }
  DropBackups();
}

void TStagedCopies::RollBack() {
  for (TCopy& copy : FCopies) {
    const fs::path& target = copy.File->Target();
    // Without a backup the target did not exist before, so undoing means deleting it.
    if (copy.InPlace && copy.Backup.empty()) platform::FileOps().Remove(target);
    if (!copy.Backup.empty()) {
      std::error_code error;
      if (copy.InPlace) fs::rename(copy.Backup, target, error);
      // Needed even after the rename: when both names still refer to the same file, POSIX rename
      // succeeds and leaves both.
      platform::FileOps().Remove(copy.Backup);
    }
  }
}

void TStagedCopies::DropBackups() {
  for (const TCopy& copy : FCopies)
    if (!copy.Backup.empty()) platform::FileOps().Remove(copy.Backup);
}

}  // namespace sources
