#pragma once

#include <cstdint>
#include <filesystem>

namespace packages {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// One physical file of a container part chain, read and written at a kept position.
class TSFSAbstractFile {
 public:
  TSFSAbstractFile(std::filesystem::path fileName, bool exclusive, bool readOnly);
  virtual ~TSFSAbstractFile() = default;
  TSFSAbstractFile(const TSFSAbstractFile&) = delete;
  TSFSAbstractFile& operator=(const TSFSAbstractFile&) = delete;

  virtual void SetExclusive(bool exclusive) { FExclusive = exclusive; }
  virtual void SetPosition(int64_t position) { FPosition = position; }
  virtual int64_t GetPosition() const { return FPosition; }
  virtual void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
  virtual void SetSize(int64_t size) = 0;
  virtual int64_t GetSize() const = 0;
  virtual void Close() = 0;
  virtual void Flush() = 0;
  // Starts writing the written bytes to the device without waiting, so that a later Flush has
  // less to wait for.
  virtual void StartWriteback() = 0;
  // Opens the named file; create makes it anew (empty). Raises ESFSError on failure.
  virtual void Open(bool create) = 0;
  // Move up to count bytes at the position and advance it; return the bytes moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(TSeekOrigin origin, int64_t offset);

  // Exactly count bytes, or ESFSError.
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  // Copies count bytes (0: all of it) from the source's start, in chunks of at most 61440 bytes.
  void CopyFrom(TSFSAbstractFile& source, int64_t count);

  const std::filesystem::path& FileName() const { return FFileName; }
  // Records a new name after the file was renamed on disk.
  void SetFileName(std::filesystem::path fileName) { FFileName = std::move(fileName); }
  bool Exclusive() const { return FExclusive; }
  bool ReadOnly() const { return FReadOnly; }

 protected:
  std::filesystem::path FFileName;
  bool FExclusive;
  bool FReadOnly;
  int64_t FPosition = 0;
};

}  // namespace packages
