/*
 * Loads a whole file into memory, taking the size from the opened stream, so that the limit is
 * checked before the string is allocated.
 */
#include "packages/small_file.h"

#include "packages/package.h"
#include "platform/file_stream.h"

namespace packages {

std::string ReadSmallFile(const std::filesystem::path& file, int64_t maxBytes) {
  platform::TFileStream stream(file, platform::TFileMode::fmOpenRead);
  if (stream.Size() > maxBytes) throw EPackageError("File too large: \"" + file.string() + "\"");
  std::string bytes(static_cast<size_t>(stream.Size()), '\0');
  stream.ReadBuffer(bytes.data(), bytes.size());
  return bytes;
}

}  // namespace packages
