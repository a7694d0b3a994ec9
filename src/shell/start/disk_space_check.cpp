/*
 * Reads the free space of a disk and turns a low value into a warning text; an unknown value
 * passes through both steps as an empty optional.
 */
#include "shell/start/disk_space_check.h"

#include <system_error>

namespace shell {

std::optional<std::string> TDiskSpaceCheck::Warning(std::optional<uint64_t> freeBytes) {
  if (!freeBytes || *freeBytes >= kLowBytes) return std::nullopt;
  return std::string(
      "El espacio libre de su disco duro es muy bajo.\r\n"
      "Es recomendable que libere espacio para evitar incidencias\r\n"
      "al grabar sus proyectos.");
}

std::optional<uint64_t> TDiskSpaceCheck::FreeBytes(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(folder, error);
  // space() marks a value it cannot determine with -1, which unsigned would read as an enormous
  // free space.
  if (error || space.available == static_cast<std::uintmax_t>(-1)) return std::nullopt;
  return uint64_t(space.available);
}

}  // namespace shell
