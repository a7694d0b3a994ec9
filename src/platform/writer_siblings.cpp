/*
 * Names a writer's temporary files and clears away those that dead writers left. The stem and
 * suffix length used to make a name also serve to recognise it. Removal needs three things in
 * turn: a matching name, sufficient age and a free lock.
 */
#include "platform/writer_siblings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <string>
#include <system_error>

#include "platform/file_ops.h"

namespace platform {
namespace {

constexpr size_t kSuffixLength = 8;
// A temporary written this recently may belong to a writer that has made it and not yet locked
// it; a killed writer's leftover is older.
constexpr std::chrono::seconds kStaleAge{60};

std::string Stem(const std::filesystem::path& target) {
  return "." + target.filename().string() + ".";
}

// For target "a.txt" and extension ".tmp" the stem ".a.txt." has 7 characters, so only names of 7
// + 8 + 4 = 19 pass.
bool IsSiblingName(const std::string& name, const std::string& stem, std::string_view extension) {
  if (name.size() != stem.size() + kSuffixLength + extension.size() || !name.starts_with(stem) ||
      !name.ends_with(extension))
    return false;
  for (size_t i = stem.size(); i < stem.size() + kSuffixLength; ++i)
    if (!std::isdigit(static_cast<unsigned char>(name[i])) &&
        !std::islower(static_cast<unsigned char>(name[i])))
      return false;
  return true;
}

// A file whose time cannot be read counts as recent and is kept.
bool IsOldEnough(const std::filesystem::path& sibling,
                 std::filesystem::file_time_type::clock::time_point recent) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(sibling, error);
  return !error && written <= recent;
}

void Remove(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  // is_directory follows links, so links are tested first: the link itself goes, never the folder
  // it points to.
  if (entry.is_symlink(error) || !entry.is_directory(error)) {
    FileOps().Remove(entry.path());
    return;
  }
  std::filesystem::remove_all(entry.path(), error);
}

// Removed under its lock, which only a dead writer no longer holds.
void RemoveUnlessLocked(const std::filesystem::directory_entry& entry) {
  const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
  // A live writer's shared lock makes this exclusive request fail at once instead of waiting. The
  // lock lasts until the close, so it covers the removal.
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) Remove(entry);
  ::close(fd);
}

}  // namespace

std::filesystem::path NewWriterSibling(const std::filesystem::path& target,
                                       std::string_view extension) {
  return FolderOf(target) /
         (Stem(target) + RandomNameSuffix(kSuffixLength) + std::string(extension));
}

void RemoveStaleWriterSiblings(const std::filesystem::path& target,
                               std::initializer_list<std::string_view> extensions) {
  const std::string stem = Stem(target);
  const auto recent = std::filesystem::file_time_type::clock::now() - kStaleAge;
  std::error_code error;
  // A folder that cannot be opened gives an empty iteration, and nothing is removed.
  for (const auto& entry : std::filesystem::directory_iterator(FolderOf(target), error)) {
    const std::string name = entry.path().filename().string();
    bool ours = false;
    for (std::string_view extension : extensions)
      ours = ours || IsSiblingName(name, stem, extension);
    if (ours && IsOldEnough(entry.path(), recent)) RemoveUnlessLocked(entry);
  }
}

}  // namespace platform
