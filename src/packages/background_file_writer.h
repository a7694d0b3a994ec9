#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace packages {

// Writes a file's buffers on a thread of its own, so that filling the next buffer overlaps
// writing the last one: two buffers take turns. Owns the descriptor. The writes go through
// platform::FileOps(); a failure surfaces, with its own type, at the next Submit or Finish.
class TBackgroundFileWriter {
 public:
  TBackgroundFileWriter(int fd, std::filesystem::path path, size_t bufferSize);
  // Waits for the write in progress and closes the descriptor; failures are dropped.
  ~TBackgroundFileWriter();
  TBackgroundFileWriter(const TBackgroundFileWriter&) = delete;
  TBackgroundFileWriter& operator=(const TBackgroundFileWriter&) = delete;

  // The buffer to fill; another one after every Submit.
  uint8_t* Buffer() { return FBuffers[FCurrent].data(); }
  size_t BufferSize() const { return FBuffers[FCurrent].size(); }
  // Hands the first size bytes of Buffer() over for writing.
  void Submit(size_t size);
  // Waits until everything handed over is written, then overwrites bytes at an offset.
  void Drain();
  void WriteAt(uint64_t offset, const void* data, size_t size);
  // Drains and closes the descriptor.
  void Finish();

 private:
  void Run();
  void WaitIdle(std::unique_lock<std::mutex>& lock);

  int FFd;
  std::filesystem::path FPath;
  std::vector<uint8_t> FBuffers[2];
  int FCurrent = 0;
  std::mutex FMutex;
  std::condition_variable FChanged;
  bool FPending = false;  // FBuffers[1 - FCurrent] waits for the thread or is being written
  size_t FPendingSize = 0;
  bool FStop = false;
  std::exception_ptr FError;
  std::thread FThread;  // last: starts once the members above are ready
};

}  // namespace packages
