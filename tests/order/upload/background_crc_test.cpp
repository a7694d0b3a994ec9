// The CRC register taken on a thread of its own: the same as zlib's CRC-32 over the bytes in the
// order they came, handed over or taken at once.
#include "order/upload/background_crc.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>

namespace order {
namespace {

uint32_t Crc32(const std::string& bytes) {
  return static_cast<uint32_t>(
      crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string Varied(size_t size, int seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + seed * 7) >> 3);
  return bytes;
}

// Blocks of every size up to a whole buffer, with the caller's own bytes between them, and a
// buffer handed over keeps its bytes while the next one is filled.
TEST(BackgroundCrc, TakesTheCrcOfEveryByteInTheirOrder) {
  TBackgroundCrc crc;
  std::string all;
  const size_t sizes[] = {1, TBackgroundCrc::kBlock, 4096, TBackgroundCrc::kBlock - 1, 0, 77777};
  int seed = 0;
  for (size_t size : sizes) {
    const std::string block = Varied(size, ++seed);
    std::memcpy(crc.Buffer(), block.data(), size);
    const char* taken = crc.Take(size);
    std::memset(crc.Buffer(), 0, TBackgroundCrc::kBlock);
    EXPECT_EQ(std::string(taken, size), block) << size;
    all += block;
    const std::string own = Varied(size % 300, seed);
    crc.Add(own.data(), own.size());
    all += own;
  }
  EXPECT_EQ(CrcOfRegister(crc.Register()), Crc32(all));

  crc.Restart();
  EXPECT_EQ(crc.Register(), kCrcRegisterStart);
  std::memcpy(crc.Buffer(), "abc", 3);
  crc.Take(3);
  EXPECT_EQ(CrcOfRegister(crc.Register()), Crc32("abc"));
}

// A writer that goes while a block's CRC is under way waits for it.
TEST(BackgroundCrc, EndsWithABlockUnderWay) {
  for (int i = 0; i < 20; ++i) {
    TBackgroundCrc crc;
    std::memset(crc.Buffer(), i, TBackgroundCrc::kBlock);
    crc.Take(TBackgroundCrc::kBlock);
  }
}

}  // namespace
}  // namespace order
