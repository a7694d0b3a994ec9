#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace platform {

// Failures of stream reads, writes and seeks ("Stream read error", ...).
class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A byte stream with a position, in the class library's manner: Read and Write move the position
// and return how many bytes they moved; ReadBuffer and WriteBuffer move all or raise.
class TStream {
 public:
  virtual ~TStream() = default;

  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  // Returns the new position; raises EStreamError for a position before the start.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  virtual int64_t Size();
  // Grows (with zeros) or cuts the stream; the base raises EStreamError.
  virtual void SetSize(int64_t size);
  // A hint from a writer that knows the stream will reach size bytes: a stream that keeps its
  // bytes in memory makes room for them at once instead of growing and copying step by step.
  // Changes neither size nor contents; the base ignores it.
  virtual void Reserve(int64_t) {}

  int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
  // Bytes from the position to the end (0 when the position is past the end).
  int64_t Remaining();

  // Raise EStreamError "Stream read error" / "Stream write error" when fewer bytes move.
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);
  // Copies count bytes (all the rest when count is 0) from source's position; returns the count.
  int64_t CopyFrom(TStream& source, int64_t count);
};

}  // namespace platform
