/*
 * Guards a contained file's stream against changes when it was opened for reading. The constructor
 * derives the read-only state from the mode once, and every changing method checks it before
 * passing the call on to FStream, so a refused call leaves the contained file untouched. Reading
 * and seeking go straight through.
 */
#include "packages/container/sfs_file_stream.h"

#include "packages/container/page_file_manager.h"
#include "packages/container/sfs_error.h"

namespace packages {

// Creating counts as writable whatever its access bits are; any other mode is read-only when its
// bits under kModeAccessMask are all 0.
TSFSFileStream::TSFSFileStream(TSingleFileSystem* fileSystem, const std::string& fileName,
                               uint32_t mode, const std::string& password,
                               const std::string& hintQuestion, const std::string& hintAnswer,
                               uint8_t compressionLevel)
    : FReadOnly(mode != kModeCreate && (mode & kModeAccessMask) == 0), FFileName(fileName) {
  // Password hints and the level belong to a new file; an existing one keeps its own.
  const bool creating = mode == kModeCreate;
  FStream = std::make_unique<TSFSAdvancedFileStream>(
      fileSystem, creating ? compressionLevel : uint8_t{0}, password,
      creating ? hintQuestion : std::string(), creating ? hintAnswer : std::string(), mode,
      fileName);
}

// Throws instead of returning a count of 0, so a write to a read-only stream cannot pass for a
// short write.
void TSFSFileStream::CheckWritable(const char* operation) const {
  if (FReadOnly)
    throw ESFSError(std::string("TSFSFileStream.") + operation + " - file is in read only mode.");
}

size_t TSFSFileStream::Write(const void* buffer, size_t count) {
  CheckWritable("Write");
  return FStream->Write(buffer, count);
}

void TSFSFileStream::SetSize(int64_t size) {
  CheckWritable("SetSize");
  FStream->SetSize(size);
}

void TSFSFileStream::LoadFromStream(platform::TStream& source) {
  CheckWritable("LoadFromStream");
  FStream->LoadFromStream(source);
}

void TSFSFileStream::LoadFromMemory(const uint8_t* bytes, size_t size) {
  CheckWritable("LoadFromMemory");
  FStream->LoadFromMemory(bytes, size);
}

void TSFSFileStream::LoadFromFile(const std::filesystem::path& fileName) {
  CheckWritable("LoadFromStream");
  FStream->LoadFromFile(fileName);
}

}  // namespace packages
