#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace shell {

// The start page's warning when the disk of the user's profile runs low: saving a project
// needs room.
class TDiskSpaceCheck {
 public:
  // The warning's text below 1 GiB free; empty at 1 GiB or more, or when the space is unknown.
  static std::optional<std::string> Warning(std::optional<uint64_t> freeBytes);
  // The bytes free to the user on the disk holding `folder`; empty when it cannot be read.
  static std::optional<uint64_t> FreeBytes(const std::filesystem::path& folder);

  static constexpr uint64_t kLowBytes = uint64_t{1048576} * 1024;
};

}  // namespace shell
