/*
 * Gives one contained file the interface of a platform stream by passing calls on to the container
 * with the handle opened in the constructor. The position is kept with that handle in the
 * container, not here. Read, Seek and SetSize turn the container's error results into exceptions,
 * while Write returns the count as it comes, which may be short.
 */
#include "packages/container/sfs_user_file_stream.h"

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/single_file_system.h"

namespace packages {
namespace {

// Checks the pointer inside the initializer list, because the initializer of FHandle already calls
// through FFileSystem; FFileSystem must therefore stay declared before FHandle.
TSingleFileSystem* Required(TSingleFileSystem* fileSystem) {
  if (!fileSystem) throw ESFSError("TSFSUserFileStream.Create - Single file system = nil!");
  return fileSystem;
}

}  // namespace

TSFSUserFileStream::TSFSUserFileStream(TSingleFileSystem* fileSystem, const std::string& fileName,
                                       uint32_t mode, const std::string& password,
                                       const std::string& hintQuestion,
                                       const std::string& hintAnswer)
    : FFileSystem(Required(fileSystem)),
      FFileName(fileName),
      FHandle(FFileSystem->FileOpen(fileName, mode, password, hintQuestion, hintAnswer)) {
  // Throwing here skips the destructor, so a failed open is not followed by a FileClose.
  if (FHandle < 0)
    throw ESFSError("TSFSUserFileStream.Create - unable to open file \"" + fileName + "\"");
}

TSFSUserFileStream::~TSFSUserFileStream() { FFileSystem->FileClose(FHandle); }

size_t TSFSUserFileStream::Read(void* buffer, size_t count) {
  const auto got =
      static_cast<size_t>(FFileSystem->FileRead(FHandle, buffer, static_cast<int64_t>(count)));
  // A page that cannot be read is an error, never a short file.
  if (const int error = FFileSystem->LastError(); error != sfsOk)
    throw ESFSError("TSFSUserFileStream.Read - error " + std::to_string(error) + " reading \"" +
                    FFileName + "\" in \"" + FFileSystem->FileName().string() + "\".");
  return got;
}

size_t TSFSUserFileStream::Write(const void* buffer, size_t count) {
  return static_cast<size_t>(FFileSystem->FileWrite(FHandle, buffer, static_cast<int64_t>(count)));
}

int64_t TSFSUserFileStream::Seek(int64_t offset, platform::TSeekOrigin origin) {
  const int64_t position = FFileSystem->FileSeek(FHandle, static_cast<int>(origin), offset);
  // A refused seek leaves the handle's position as it was.
  if (position < 0) throw platform::EStreamError("TSFSUserFileStream.Seek - invalid position.");
  return position;
}

int64_t TSFSUserFileStream::Size() { return FFileSystem->FileGetSize(FHandle); }

void TSFSUserFileStream::SetSize(int64_t size) {
  const int64_t result = FFileSystem->FileSetSize(FHandle, size);
  if (result < 0)
    throw ESFSError("TSFSUserFileStream.SetSize - error " + std::to_string(result) +
                    " setting the size of \"" + FFileName + "\" to " + std::to_string(size) + ".");
}

}  // namespace packages
