/*
 * Hands filled buffers to a worker thread through one mutex, one condition variable and the
 * FPending flag. Submit sets the flag, Run writes the buffer and clears it, and WaitIdle holds the
 * caller until it is clear. The first write error is kept and raised again by every later
 * WaitIdle.
 */
#include "packages/background_file_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_ops.h"

namespace packages {

TBackgroundFileWriter::TBackgroundFileWriter(int fd, std::filesystem::path path, size_t bufferSize)
    : FFd(fd),
      FPath(std::move(path)),
      FBuffers{std::vector<uint8_t>(bufferSize), std::vector<uint8_t>(bufferSize)},
      FThread([this] { Run(); }) {}

TBackgroundFileWriter::~TBackgroundFileWriter() {
  {
    std::lock_guard<std::mutex> lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  FThread.join();
  if (FFd >= 0) ::close(FFd);
}

void TBackgroundFileWriter::WaitIdle(std::unique_lock<std::mutex>& lock) {
  FChanged.wait(lock, [this] { return !FPending; });
  if (FError) std::rethrow_exception(FError);
}

void TBackgroundFileWriter::Submit(size_t size) {
  std::unique_lock<std::mutex> lock(FMutex);
  WaitIdle(lock);
  FPending = true;
  FPendingSize = size;
  // Swapped under the lock, because Run finds the buffer just filled as 1 - FCurrent.
  FCurrent = 1 - FCurrent;
  lock.unlock();
  FChanged.notify_all();
}

void TBackgroundFileWriter::Drain() {
  std::unique_lock<std::mutex> lock(FMutex);
  WaitIdle(lock);
}

void TBackgroundFileWriter::WriteAt(uint64_t offset, const void* data, size_t size) {
  Drain();
  if (::pwrite(FFd, data, size, static_cast<off_t>(offset)) != static_cast<ssize_t>(size))
    throw platform::EFileWriteError("cannot write " + FPath.string() + ": " + std::strerror(errno),
                                    errno);
}

void TBackgroundFileWriter::Finish() {
  Drain();
  const int fd = FFd;
  // Given up before Close, so the destructor does not close the descriptor again even if Close
  // throws.
  FFd = -1;
  platform::FileOps().Close(fd, FPath);
}

void TBackgroundFileWriter::Run() {
  std::unique_lock<std::mutex> lock(FMutex);
  for (;;) {
    FChanged.wait(lock, [this] { return FPending || FStop; });
    // A stop request with a buffer still pending writes that buffer first and ends the thread on
    // the next round.
    if (!FPending) return;
    // FCurrent cannot change during the unlocked write, since Submit waits for FPending to clear
    // before it swaps.
    const std::vector<uint8_t>& buffer = FBuffers[1 - FCurrent];
    const size_t size = FPendingSize;
    lock.unlock();
    std::exception_ptr error;
    try {
      platform::FileOps().Write(FFd, buffer.data(), size, FPath);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    if (error && !FError) FError = error;
    FPending = false;
    FChanged.notify_all();
  }
}

}  // namespace packages
