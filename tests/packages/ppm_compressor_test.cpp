#include "packages/container/ppm_compressor.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

namespace packages {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes TextLike(size_t size, unsigned seed) {
  static const char* kWords[] = {"album ", "photo ", "page ", "cover ",  "layout ", "print\n",
                                 "the ",   "of ",    "and ",  "spread ", "frame ",  "1234 "};
  std::mt19937 rng(seed);
  Bytes out;
  while (out.size() < size) {
    const char* w = kWords[rng() % 12];
    out.insert(out.end(), w, w + std::char_traits<char>::length(w));
  }
  out.resize(size);
  return out;
}

Bytes Random(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

Bytes Compress(const Bytes& data, int memoryMiB, int order) {
  Bytes packed(data.size() + data.size() / 20 + 50);
  size_t n = PpmCompress(data.data(), data.size(), packed.data(), packed.size(), memoryMiB, order);
  packed.resize(n);
  return packed;
}

Bytes Decompress(const Bytes& packed, size_t capacity) {
  Bytes out(capacity);
  out.resize(PpmDecompress(packed.data(), packed.size(), out.data(), out.size()));
  return out;
}

struct RoundTripCase {
  const char* name;
  Bytes data;
  int memoryMiB;
  int order;
};

TEST(PpmCompressor, RoundTripsAcrossDataAndParameters) {
  Bytes mixed = TextLike(300000, 1);
  Bytes noise = Random(100000, 2);
  mixed.insert(mixed.end(), noise.begin(), noise.end());
  const RoundTripCase cases[] = {
      {"one byte", Bytes{0x41}, 10, 3},
      {"zeros", Bytes(200000, 0), 25, 5},
      {"text order 3", TextLike(200000, 3), 10, 3},
      {"text order 13", TextLike(200000, 4), 50, 13},
      {"random", Random(70000, 5), 10, 3},
      // 1 MiB of model memory for 1.2 MB of mixed data forces restarts of the model.
      {"restarts",
       [] {
         Bytes d = Random(300000, 6);
         Bytes t = TextLike(900000, 7);
         d.insert(d.end(), t.begin(), t.end());
         return d;
       }(),
       1, 16},
      {"mixed", mixed, 25, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes packed = Compress(c.data, c.memoryMiB, c.order);
    ASSERT_GT(packed.size(), 4u);
    EXPECT_EQ(Decompress(packed, c.data.size()), c.data);
  }
}

TEST(PpmCompressor, TextCompressesWell) {
  Bytes text = TextLike(500000, 8);
  EXPECT_LT(Compress(text, 25, 5).size(), text.size() / 4);
}

TEST(PpmCompressor, ParameterWordsOfTheLevels) {
  EXPECT_EQ(PpmParameterWord(10, 3), 0x6092u);
  EXPECT_EQ(PpmParameterWord(25, 5), 0x6184u);
  EXPECT_EQ(PpmParameterWord(50, 13), 0x631Cu);
  Bytes packed = Compress(Bytes{1, 2, 3}, 50, 13);
  ASSERT_GE(packed.size(), 4u);
  EXPECT_EQ(packed[0], 0x1C);
  EXPECT_EQ(packed[1], 0x63);
  EXPECT_EQ(packed[2], 0);
  EXPECT_EQ(packed[3], 0);
}

TEST(PpmCompressor, OneByteBlockIsWordCodeEndMarkAndFlush) {
  Bytes packed = Compress(Bytes{'x'}, 10, 3);
  // Parameter word, at least one coded byte and the four flush bytes.
  EXPECT_GE(packed.size(), 4u + 4u + 1u);
  EXPECT_LE(packed.size(), 4u + 4u + 4u);
}

TEST(PpmCompressor, RejectsOtherVariantsAndDamage) {
  Bytes data = TextLike(50000, 9);
  Bytes packed = Compress(data, 10, 3);
  ASSERT_FALSE(packed.empty());

  Bytes variantH = packed;
  variantH[1] = static_cast<uint8_t>((variantH[1] & 0x0F) | 0x70);
  EXPECT_TRUE(Decompress(variantH, data.size()).empty());
  Bytes highBits = packed;
  highBits[2] = 1;
  EXPECT_TRUE(Decompress(highBits, data.size()).empty());
  EXPECT_TRUE(Decompress(Bytes(packed.begin(), packed.begin() + 3), data.size()).empty());

  // Damaged or cut data never decodes to the original and never writes past the target.
  Bytes cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
  EXPECT_NE(Decompress(cut, data.size()), data);
  Bytes flipped = packed;
  flipped[packed.size() / 3] ^= 0x5A;
  EXPECT_NE(Decompress(flipped, data.size()), data);
  EXPECT_TRUE(Decompress(packed, data.size() - 1).empty());
}

TEST(PpmCompressor, RandomDamageNeverOverrunsOrCrashes) {
  const Bytes data = TextLike(5000, 12);
  const Bytes packed = Compress(data, 1, 6);
  std::mt19937 rng(13);
  for (int i = 0; i < 300; ++i) {
    Bytes bad = packed;
    bad[4 + rng() % (bad.size() - 4)] ^= static_cast<uint8_t>(1 + rng() % 255);
    if (i % 3 == 0) bad.resize(4 + rng() % (bad.size() - 4));
    Bytes out(data.size());
    EXPECT_LE(PpmDecompress(bad.data(), bad.size(), out.data(), out.size()), out.size());
  }
}

TEST(PpmCompressor, FailsRatherThanOverrunningTheTarget) {
  Bytes noise = Random(10000, 10);
  Bytes packed(100);
  EXPECT_EQ(PpmCompress(noise.data(), noise.size(), packed.data(), packed.size(), 10, 3), 0u);
}

TEST(PpmCompressor, SeveralThreadsCodeAtOnce) {
  std::vector<Bytes> inputs;
  for (unsigned i = 0; i < 4; ++i) inputs.push_back(TextLike(200000, 20 + i));
  std::vector<Bytes> results(inputs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < inputs.size(); ++i)
    threads.emplace_back(
        [&, i] { results[i] = Decompress(Compress(inputs[i], 10, 5), inputs[i].size()); });
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(results[i], inputs[i]);
}

}  // namespace
}  // namespace packages
