/*
 * Builds seeking, all-or-throw transfers and whole-file copying on the primitives Read, Write,
 * GetPosition, SetPosition and GetSize.
 */
#include "packages/container/sfs_abstract_file.h"

#include <algorithm>
#include <vector>

#include "packages/container/sfs_error.h"

namespace packages {

TSFSAbstractFile::TSFSAbstractFile(std::filesystem::path fileName, bool exclusive, bool readOnly)
    : FFileName(std::move(fileName)), FExclusive(exclusive), FReadOnly(readOnly) {}

int64_t TSFSAbstractFile::Seek(TSeekOrigin origin, int64_t offset) {
  // Offsets from the end are added to the size, so -10 in a 100-byte file seeks to 90.
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                       : origin == TSeekOrigin::soCurrent ? GetPosition()
                                                          : GetSize();
  SetPosition(base + offset);
  return GetPosition();
}

void TSFSAbstractFile::ReadBuffer(void* buffer, int64_t count) {
  if (count != 0 && Read(buffer, count) != count)
    throw ESFSError("TSFSAbstractFile.ReadBuffer - Stream read error");
}

void TSFSAbstractFile::WriteBuffer(const void* buffer, int64_t count) {
  if (count != 0 && Write(buffer, count) != count)
    throw ESFSError("TSFSAbstractFile.WriteBuffer - Stream write error");
}

// Rewinds the source but writes at this file's current position. A count of 0 means the whole
// source; a count beyond its end throws after the earlier full chunks were written. Copying 100000
// bytes takes chunks of 61440 and 38560.
void TSFSAbstractFile::CopyFrom(TSFSAbstractFile& source, int64_t count) {
  constexpr int64_t kChunk = 61440;
  source.SetPosition(0);
  if (count == 0) count = source.GetSize();
  std::vector<uint8_t> chunk(static_cast<size_t>(std::min(count, kChunk)));
  while (count > 0) {
    const int64_t n = std::min(count, kChunk);
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    count -= n;
  }
}

}  // namespace packages
