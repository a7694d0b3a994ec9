#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "order/upload/running_crc.h"

namespace order {

// The CRC register of a run of bytes, taken on a thread of its own while the caller writes the
// bytes out, so that joining files costs the reading and the writing and not the CRC as well.
// Buffers take turns: the caller fills one while the CRC of those handed over before is taken,
// so that neither waits for the other block by block.
//
//   TBackgroundCrc crc;
//   while (size_t n = Read(crc.Buffer(), TBackgroundCrc::kBlock)) Write(crc.Take(n), n);
//   const uint32_t crcRegister = crc.Register();
class TBackgroundCrc {
 public:
  // Large enough that handing a block over costs nothing next to its CRC.
  static constexpr size_t kBlock = size_t{1} << 20;
  static constexpr int kBuffers = 4;

  TBackgroundCrc();
  // Waits for the CRC under way.
  ~TBackgroundCrc();
  TBackgroundCrc(const TBackgroundCrc&) = delete;
  TBackgroundCrc& operator=(const TBackgroundCrc&) = delete;

  // The buffer of kBlock bytes to fill next.
  char* Buffer();
  // Hands the first size bytes of Buffer() over and returns them; they stay as they are at
  // least until the next Take.
  const char* Take(size_t size);
  // Takes bytes of the caller's own at once, after those handed over.
  void Add(const void* data, size_t size);
  // The register over every byte since the last Restart.
  uint32_t Register();
  void Restart();

 private:
  void Run();
  // Returns with the lock held and no block waiting or under way.
  std::unique_lock<std::mutex> Idle();

  std::unique_ptr<char[]> FBuffers[kBuffers];
  size_t FSizes[kBuffers] = {};
  int FNext = 0;
  std::mutex FMutex;
  std::condition_variable FChanged;
  // The blocks handed over and not yet taken: FQueued buffers from FFirst on, in turn.
  int FFirst = 0;
  int FQueued = 0;
  bool FStop = false;
  uint32_t FRegister = kCrcRegisterStart;
  // Last: it starts once the rest is there.
  std::thread FThread;
};

}  // namespace order
