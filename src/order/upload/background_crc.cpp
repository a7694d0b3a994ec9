#include "order/upload/background_crc.h"

namespace order {

TBackgroundCrc::TBackgroundCrc()
    : FBuffers{std::make_unique_for_overwrite<char[]>(kBlock),
               std::make_unique_for_overwrite<char[]>(kBlock)},
      FThread([this] { Run(); }) {}

TBackgroundCrc::~TBackgroundCrc() {
  {
    const std::lock_guard lock(FMutex);
    FStop = true;
  }
  FChanged.notify_all();
  FThread.join();
}

const char* TBackgroundCrc::Take(size_t size) {
  const char* taken = Buffer();
  {
    const std::unique_lock lock = Idle();
    FPending = taken;
    FPendingSize = size;
  }
  FChanged.notify_all();
  FNext ^= 1;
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
  FChanged.wait(lock, [this] { return FPending == nullptr; });
  return lock;
}

void TBackgroundCrc::Run() {
  std::unique_lock lock(FMutex);
  for (;;) {
    FChanged.wait(lock, [this] { return FPending != nullptr || FStop; });
    if (FPending == nullptr) return;
    const char* data = FPending;
    const size_t size = FPendingSize;
    const uint32_t start = FRegister;
    lock.unlock();
    const uint32_t next = UpdateCrcRegister(start, data, size);
    lock.lock();
    FRegister = next;
    FPending = nullptr;
    FChanged.notify_all();
  }
}

}  // namespace order
