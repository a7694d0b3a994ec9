/*
 * Checks the PPM coder in three ways: against stored fixtures in both directions, by round trips
 * over different data and settings, and with damaged input or refused parameters. Compress and
 * Decompress wrap the raw calls, provide the buffers and cut them to the returned length, so a
 * failure, reported as 0, becomes an empty vector. Memory size and order are passed only when
 * compressing; the decoder takes them from the four-byte word at the start of the block. Input
 * comes from fixed seeds and formulas, so each run sees the same bytes.
 */
#include "packages/container/ppm_compressor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"

namespace packages {
namespace {

using Bytes = std::vector<uint8_t>;

// Draws from twelve words, so the modulus has to follow the length of the table. The standard
// fixes the output of mt19937, which keeps the text the same on each platform. The last word may
// be cut to reach the exact size.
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

// Keeps the low eight bits of each draw, which gives data that hardly compresses.
Bytes Random(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

Bytes Compress(const Bytes& data, int memoryMiB, int order) {
  // Leaves room for data that grows: 5 percent plus 50 bytes, so 1 byte gets a buffer of 51 and
  // 200000 bytes get 210050.
  Bytes packed(data.size() + data.size() / 20 + 50);
  size_t n = PpmCompress(data.data(), data.size(), packed.data(), packed.size(), memoryMiB, order);
  packed.resize(n);
  return packed;
}

// The capacity is a hard limit, not a hint: a block that needs more gives an empty result, not a
// shortened one.
Bytes Decompress(const Bytes& packed, size_t capacity) {
  Bytes out(capacity);
  out.resize(PpmDecompress(packed.data(), packed.size(), out.data(), out.size()));
  return out;
}

// The inputs of the known answers in tests/fixtures/ppm (its README says how they were checked).
Bytes KnownText() {
  const char* text =
      "A photo book keeps the summer in order: the lake at dawn, the long table in the garden, "
      "the children asleep in the back of the car. Each page holds a few pictures and a line or "
      "two of text; the cover carries the title and the year.\n"
      "Open the album, drag the photos onto the pages, and the layout follows. When the book is "
      "ready, order it, and the lab prints and binds it within a week.\n";
  return Bytes(text, text + std::strlen(text));
}

// Joins 2048 pseudo-random bytes, 1024 zeros and the values 0 to 255 four times, 4096 bytes in
// all. The stored fixtures depend on each of them.
Bytes KnownBinary() {
  Bytes out;
  uint32_t x = 1;
  for (int i = 0; i < 2048; ++i) {
    // Unsigned arithmetic wraps at 32 bits by definition. The first step gives 0x41C67EA6, and the
    // shift then picks the byte 0xC6.
    x = x * 1103515245u + 12345u;
    out.push_back(static_cast<uint8_t>(x >> 16));
  }
  out.insert(out.end(), 1024, 0);
  for (int i = 0; i < 1024; ++i) out.push_back(static_cast<uint8_t>(i));
  return out;
}

// 32-bit little-endian counter: every record is new to an order-3 model, so level 6's 10 MiB
// run out and the model restarts.
Bytes KnownCounter() {
  Bytes out;
  // Yields 196608 bytes; the record for 258, for example, is 02 01 00 00.
  for (uint32_t i = 0; i < 49152; ++i)
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(i >> (8 * k)));
  return out;
}

// Memory and order must be the ones the fixture was written with, because the first four bytes of
// the file encode them.
struct KnownAnswer {
  const char* file;
  Bytes input;
  int memoryMiB;
  int order;
};

std::vector<KnownAnswer> KnownAnswers() {
  return {
      {"one-byte-level6.bin", Bytes{'x'}, 10, 3},   {"text-level6.bin", KnownText(), 10, 3},
      {"text-level3.bin", KnownText(), 25, 5},      {"text-level4.bin", KnownText(), 50, 13},
      {"binary-level6.bin", KnownBinary(), 10, 3},  {"binary-level3.bin", KnownBinary(), 25, 5},
      {"binary-level4.bin", KnownBinary(), 50, 13}, {"counter-level6.bin", KnownCounter(), 10, 3},
  };
}

Bytes Fixture(const char* file) {
  std::string bytes = testsupport::ReadFileBytes(testsupport::FixturesDir() / "ppm" / file);
  return Bytes(bytes.begin(), bytes.end());
}

TEST(PpmCompressor, WritesTheVariantGKnownAnswersByteForByte) {
  for (const auto& k : KnownAnswers()) {
    SCOPED_TRACE(k.file);
    EXPECT_EQ(Compress(k.input, k.memoryMiB, k.order), Fixture(k.file));
  }
}

// Decodes the stored files themselves, so an error that the encoder and decoder share cannot hide
// as it could in a round trip.
TEST(PpmCompressor, ReadsTheVariantGKnownAnswers) {
  for (const auto& k : KnownAnswers()) {
    SCOPED_TRACE(k.file);
    EXPECT_EQ(Decompress(Fixture(k.file), k.input.size()), k.input);
  }
}

TEST(PpmCompressor, CounterKnownAnswerRestartsTheModel) {
  // With ample memory the model never restarts; the coded bytes part where 10 MiB ran out.
  const Bytes input = KnownCounter();
  const Bytes tight = Compress(input, 10, 3);
  const Bytes ample = Compress(input, 64, 3);
  ASSERT_GT(tight.size(), 4u);
  ASSERT_GT(ample.size(), 4u);
  // The first four bytes are skipped because they differ anyway, as they hold the memory size.
  // Only a difference in the coded data shows that the model behaved differently.
  EXPECT_FALSE(std::equal(tight.begin() + 4, tight.end(), ample.begin() + 4, ample.end()));
  EXPECT_EQ(Decompress(ample, input.size()), input);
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
    // Stops at a failed compression, which would otherwise show up as a confusing mismatch in the
    // decoded data.
    ASSERT_GT(packed.size(), 4u);
    EXPECT_EQ(Decompress(packed, c.data.size()), c.data);
  }
}

TEST(PpmCompressor, TextCompressesWell) {
  Bytes text = TextLike(500000, 8);
  // Choosing one of twelve words costs about 3.6 bits for 5.4 bytes on average, roughly 8 percent,
  // so the limit of a quarter leaves a wide margin.
  EXPECT_LT(Compress(text, 25, 5).size(), text.size() / 4);
}

// The low four bits hold the order minus 1, the next eight the memory in MiB minus 1, and the top
// four are 6. For 10 MiB and order 3 that is 2 + (9 << 4) + 0x6000 = 0x6092.
TEST(PpmCompressor, ParameterWordsOfTheLevels) {
  EXPECT_EQ(PpmParameterWord(10, 3), 0x6092u);
  EXPECT_EQ(PpmParameterWord(25, 5), 0x6184u);
  EXPECT_EQ(PpmParameterWord(50, 13), 0x631Cu);
  Bytes packed = Compress(Bytes{1, 2, 3}, 50, 13);
  ASSERT_GE(packed.size(), 4u);
  // The word is stored with its low byte first and fills four bytes, the upper two being zero.
  EXPECT_EQ(packed[0], 0x1C);
  EXPECT_EQ(packed[1], 0x63);
  EXPECT_EQ(packed[2], 0);
  EXPECT_EQ(packed[3], 0);
}

TEST(PpmCompressor, OneByteBlockIsWordCodeEndMarkAndFlush) {
  Bytes packed = Compress(Bytes{'x'}, 10, 3);
  // Parameter word, at least one coded byte and the four flush bytes.
  EXPECT_GE(packed.size(), 4u + 4u + 1u);
  // Together the limits allow 9 to 12 bytes, that is one to four coded bytes for the symbol and
  // the end mark.
  EXPECT_LE(packed.size(), 4u + 4u + 4u);
}

TEST(PpmCompressor, RejectsOtherVariantsAndDamage) {
  Bytes data = TextLike(50000, 9);
  Bytes packed = Compress(data, 10, 3);
  ASSERT_FALSE(packed.empty());

  Bytes variantH = packed;
  // Byte 1 holds the top four bits of the word; they go from 6 to 7, while memory and order keep
  // their values.
  variantH[1] = static_cast<uint8_t>((variantH[1] & 0x0F) | 0x70);
  EXPECT_TRUE(Decompress(variantH, data.size()).empty());
  Bytes highBits = packed;
  highBits[2] = 1;
  EXPECT_TRUE(Decompress(highBits, data.size()).empty());
  // Three bytes cannot even hold the parameter word.
  EXPECT_TRUE(Decompress(Bytes(packed.begin(), packed.begin() + 3), data.size()).empty());

  // Damaged or cut data never decodes to the original and never writes past the target.
  Bytes cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
  // A cut block may still decode to something, so the check only demands that it is not the
  // original.
  EXPECT_NE(Decompress(cut, data.size()), data);
  Bytes flipped = packed;
  flipped[packed.size() / 3] ^= 0x5A;
  EXPECT_NE(Decompress(flipped, data.size()), data);
  // One byte too little is enough to make the whole call fail.
  EXPECT_TRUE(Decompress(packed, data.size() - 1).empty());
}

TEST(PpmCompressor, RandomDamageNeverOverrunsOrCrashes) {
  const Bytes data = TextLike(5000, 12);
  const Bytes packed = Compress(data, 1, 6);
  std::mt19937 rng(13);
  for (int i = 0; i < 300; ++i) {
    Bytes bad = packed;
    // The offset of 4 spares the parameter word, so the damage reaches the decoder instead of
    // being turned away at the start. The XOR value lies between 1 and 255 and thus always changes
    // the byte.
    bad[4 + rng() % (bad.size() - 4)] ^= static_cast<uint8_t>(1 + rng() % 255);
    // Every third block is also shortened, down to the bare parameter word at the least.
    if (i % 3 == 0) bad.resize(4 + rng() % (bad.size() - 4));
    Bytes out(data.size());
    EXPECT_LE(PpmDecompress(bad.data(), bad.size(), out.data(), out.size()), out.size());
  }
}

TEST(PpmCompressor, FailsRatherThanOverrunningTheTarget) {
  Bytes noise = Random(10000, 10);
  Bytes packed(100);
  // Random data cannot fit into a hundredth of its size; the call has to return 0 and not the
  // length of a partial block.
  EXPECT_EQ(PpmCompress(noise.data(), noise.size(), packed.data(), packed.size(), 10, 3), 0u);
}

TEST(PpmCompressor, RefusesParametersTheWordCannotHold) {
  // These lie just outside the accepted ranges, orders 2 to 16 and 1 to 256 MiB. Order 17 would
  // need a fifth bit and 257 MiB a ninth.
  const struct { int memoryMiB, order; } cases[] = {{10, 1}, {10, 17}, {0, 3}, {257, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.memoryMiB << " MiB, order " << c.order);
    EXPECT_TRUE(Compress(Bytes{1, 2, 3}, c.memoryMiB, c.order).empty());
  }
}

TEST(PpmCompressor, SeveralThreadsCodeAtOnce) {
  std::vector<Bytes> inputs;
  for (unsigned i = 0; i < 4; ++i) inputs.push_back(TextLike(200000, 20 + i));
  // Sized before the threads start, so each one writes to its own element and no lock is needed.
  std::vector<Bytes> results(inputs.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < inputs.size(); ++i)
    threads.emplace_back(
        [&, i] { results[i] = Decompress(Compress(inputs[i], 10, 5), inputs[i].size()); });
  // The results may be read only after the joins, which also keep the captured vectors alive for
  // as long as the threads use them.
  for (auto& t : threads) t.join();
  for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(results[i], inputs[i]);
}

}  // namespace
}  // namespace packages
