/*
 * Copies a file in chunks of 1 MiB into a safe file and commits it after the last one, so a read
 * error throws before the commit is reached.
 */
#include "persist/safe_copy.h"

#include <fstream>
#include <vector>

#include "persist/persist_error.h"
#include "platform/safe_file.h"

namespace persist {
namespace fs = std::filesystem;
namespace {

constexpr size_t kCopyChunk = 1 << 20;

// The file's bytes into the safe file, through the file-operations seam.
void CopyIntoSafeFile(const fs::path& source, platform::TSafeFile& target) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw EPersistError("Cannot read \"" + source.string() + "\"");
  std::vector<char> buffer(kCopyChunk);
  while (in) {
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    // The last read usually comes up short and puts the stream in a failed state, yet its bytes
    // still belong to the file.
    if (in.gcount() > 0) target.Write(buffer.data(), static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets the eof and fail bits but not bad, so this catches real read errors
  // only.
  if (in.bad()) throw EPersistError("Cannot read \"" + source.string() + "\"");
}

}  // namespace

void SafeCopyFile(const fs::path& source, const fs::path& target) {
  platform::TSafeFile file(target);
  CopyIntoSafeFile(source, file);
  file.Commit();
}

}  // namespace persist
