#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace platform {

// Raised for a stored or received name that would leave its base folder.
class EUnsafePath : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A stored relative name ("IMA_SRC\\photo.jpg" or "a/b") as a relative path, checked by its text
// alone: "\\" and "/" both separate; empty and "." parts are dropped; absolute names, drive
// letters or any ":" in a part, ".." parts, NUL bytes and names with no part are refused with
// EUnsafePath.
std::filesystem::path ContainedRelativePath(std::string_view stored);

// base / the stored name, refused (EUnsafePath) when the name fails ContainedRelativePath or
// when an existing part below base is a link or anything other than a folder (the last part: a
// regular file); parts that do not exist yet are allowed. base itself is trusted.
std::filesystem::path ContainedPath(const std::filesystem::path& base, std::string_view stored);

}  // namespace platform
