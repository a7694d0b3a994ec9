/*
 * Computes a running CRC on a worker thread over blocks passed through a ring of buffers. The
 * caller fills Buffer and hands it over with Take; Run works through the blocks in order. Add,
 * Register and Restart first wait in Idle for the ring to empty, so they see every earlier block.
 */
#include "order/upload/background_crc.h"

namespace order {

TBackgroundCrc::TBackgroundCrc() : FThread([this] { Run(); }) {}

TBackgroundCrc::~TBackgroundCrc() {
  {
    const std::lock_guard lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  FThread.join();
}

char* TBackgroundCrc::Buffer() {
  std::unique_ptr<char[]>& buffer = FBuffers[FNext];
  if (!buffer) buffer = std::make_unique_for_overwrite<char[]>(kBlock);
  return buffer.get();
}

const char* TBackgroundCrc::Take(size_t size) {
  const char* taken = Buffer();
  std::unique_lock lock(FMutex);
  FSizes[FNext] = size;
  ++FQueued;
  FChanged.notify_all();
  FNext = (FNext + 1) % kBuffers;
  // The next buffer to fill is free once fewer than all of them wait.
  FChanged.wait(lock, [this] { return FQueued < kBuffers; });
  return taken;
}

void TBackgroundCrc::Add(const void* data, size_t size) {
  const std::unique_lock lock = Idle();
  FRegister = UpdateCrcRegister(FRegister, data, size);
}

uint32_t TBackgroundCrc::Register() {
  const std::unique_lock lock = Idle();
  return FRegister;
}

void TBackgroundCrc::Restart() {
  const std::unique_lock lock = Idle();
  FRegister = kCrcRegisterStart;
}

std::unique_lock<std::mutex> TBackgroundCrc::Idle() {
  std::unique_lock lock(FMutex);
  FChanged.wait(lock, [this] { return FQueued == 0; });
  return lock;
}

void TBackgroundCrc::Run() {
  std::unique_lock lock(FMutex);
  for (;;) {
    FChanged.wait(lock, [this] { return FQueued > 0 || FStop; });
    // A stop ends the thread only once the queue is empty.
    if (FQueued == 0) return;
    const char* data = FBuffers[FFirst].get();
    const size_t size = FSizes[FFirst];
    const uint32_t start = FRegister;
    // The block stays counted in FQueued while unlocked, which keeps its buffer and FRegister from
    // being changed meanwhile.
    lock.unlock();
    const uint32_t next = UpdateCrcRegister(start, data, size);
    lock.lock();
    FRegister = next;
    FFirst = (FFirst + 1) % kBuffers;
    --FQueued;
    FChanged.notify_all();
  }
}

}  // namespace order
