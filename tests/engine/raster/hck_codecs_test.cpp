/*
 * Exercises the byte coders behind HCK compression: run lengths, frequency ranking, delta and
 * plane separation, and finally the whole chain. Small helpers give a packer its worst-case buffer
 * and cut it to the size returned, so that the tests can compare whole vectors. Known vectors fix
 * exact bytes, round trips over seeded noise cover a wider mix, and damaged streams must raise
 * EHckCodecError. The delta and plane functions report bad arguments by negative return codes
 * instead.
 */
#include "engine/raster/hck_codecs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace engine;

Bytes Rle(const Bytes& source) {
  Bytes out(RlePackedWorstCase(source.size()));
  out.resize(RlePack(source.data(), source.size(), out.data()));
  return out;
}

Bytes UnRle(const Bytes& packed, size_t capacity) {
  Bytes out(capacity);
  out.resize(RleUnpack(packed.data(), packed.size(), out.data(), capacity));
  return out;
}

Bytes Frequency(const Bytes& source, size_t pieceBytes = kHckPieceBytes) {
  Bytes out(FrequencyPackedWorstCase(source.size()));
  out.resize(FrequencyPack(source.data(), source.size(), out.data(), pieceBytes));
  return out;
}

Bytes UnFrequency(const Bytes& block, size_t capacity) {
  Bytes out(capacity);
  out.resize(FrequencyUnpack(block.data(), block.size(), out.data(), capacity));
  return out;
}

// The standard fixes the output of mt19937 for a given seed, so the bytes are the same on each run
// and platform. A small range gives more runs and fewer distinct values.
Bytes Noise(size_t n, uint32_t seed, int range = 256) {
  std::mt19937 random(seed);
  Bytes bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(random() % range);
  return bytes;
}

// A control byte of 1 to 127 is followed by that many literal bytes; a control c that is negative
// as a signed byte is followed by one value to repeat 1 - c times. So 128 sevens become 0x83
// (-125, 126 times) and 0xFF (-1, twice). A lone pair stays literal, and empty input still gives
// one zero byte.
TEST(HckRle, PacksTheKnownVectors) {
  const struct {
    Bytes source;
    Bytes packed;
  } cases[] = {
      {Bytes(128, 7), {0x83, 7, 0xFF, 7}},
      {Bytes(130, 7), {0x82, 7, 0xFE, 7}},
      {{'A', 'B', 'C', 'C', 'C', 'D', 'E'}, {2, 'A', 'B', 0xFF, 'C', 3, 'C', 'D', 'E'}},
      {{}, {0}},
      {{9, 9}, {2, 9, 9}},
      {Bytes(3, 1), {0xFE, 1}},
      {Bytes(255, 4), {0x82, 4, 0x83, 4, 0xFF, 4}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Rle(c.source), c.packed) << c.source.size() << " bytes";
    EXPECT_EQ(UnRle(c.packed, c.source.size()), c.source);
  }
}

TEST(HckRle, LongLiteralsSplitAt127) {
  const Bytes source = Noise(300, 1);  // random bytes hold no three equal in a row here
  const Bytes packed = Rle(source);
  // The 300 bytes split into literals of 127, 127 and 46, each behind its control byte, which puts
  // the controls at 0, 128 and 256.
  EXPECT_EQ(packed[0], 127);
  EXPECT_EQ(packed[128], 127);
  EXPECT_EQ(packed[256], 46);
  EXPECT_EQ(UnRle(packed, source.size()), source);
}

TEST(HckRle, TriplesCostMoreThanTheyHoldYetFitTheWorstCase) {
  Bytes source;
  // Each value comes three times, and the wrap from 255 to 0 keeps neighbours different. Since
  // 3000 / 127 is 23, the packed size must exceed 3025 bytes.
  for (int i = 0; i < 3000; ++i) source.push_back(static_cast<uint8_t>(i / 3));
  const Bytes packed = Rle(source);
  EXPECT_GT(packed.size(), source.size() + source.size() / 127 + 2);
  EXPECT_LE(packed.size(), RlePackedWorstCase(source.size()));
  EXPECT_EQ(UnRle(packed, source.size()), source);
}

TEST(HckRle, RoundTripsMixedData) {
  for (uint32_t seed = 0; seed < 20; ++seed) {
    const Bytes source = Noise(1000 + seed * 37, seed, 1 + seed % 4);
    EXPECT_EQ(UnRle(Rle(source), source.size()), source);
  }
}

TEST(HckRle, RefusesBadStreams) {
  const Bytes cases[] = {
      {5, 1, 2},           // literal past the input
      {0xFF},              // run without its value
      {0x81, 1},           // control -127 is never written
      {0x80, 1},           // nor -128
      {0xFE, 1, 0xFE, 1},  // more than the capacity of 5
  };
  for (const Bytes& c : cases) EXPECT_THROW(UnRle(c, 5), EHckCodecError);
}

// Coded in pieces, a block is the bytes one pass writes: also where a piece holds no code of a
// class, where the pieces split the narrow codes' bytes anywhere, and for lengths that leave a
// last class byte of fewer than four symbols.
TEST(HckFrequency, PiecesCodeTheBytesOfOnePass) {
  Bytes rare = Noise(5003, 3, 4);
  for (size_t i = 0; i < rare.size(); i += 997) rare[i] = static_cast<uint8_t>(40 + i % 50);
  Bytes runThenNoise(3000, 9);
  const Bytes noise = Noise(2001, 5);
  runThenNoise.insert(runThenNoise.end(), noise.begin(), noise.end());
  const Bytes inputs[] = {Noise(10007, 1), Noise(4099, 2, 20), rare, runThenNoise, Bytes(4097, 0)};
  for (const Bytes& input : inputs) {
    // A piece longer than the input codes it in one pass, which gives the reference. The piece
    // sizes below are all multiples of four, the number of symbols that share a class byte.
    const Bytes whole = Frequency(input, input.size() + 1);
    for (size_t pieceBytes : {4, 8, 12, 60, 1000, 4096}) {
      EXPECT_EQ(Frequency(input, pieceBytes), whole) << input.size() << " in " << pieceBytes;
    }
    EXPECT_EQ(UnFrequency(Frequency(input, 12), input.size()), input);
  }
}

TEST(HckFrequency, FourBytesGiveTwoClassBytes) {
  const Bytes block = Frequency({5, 5, 5, 5});
  // The rank table starts at byte 13 and holds L + 1 = 20 entries, so the class bytes start at 33.
  // Their number is n / 4 + 1, which is 2 for four symbols, and the second one stays zero.
  ASSERT_EQ(block[12], 19);  // L: ranks 0..19 in the table
  const size_t classStart = 14 + 19;
  EXPECT_EQ(block[classStart + 1], 0);
  EXPECT_EQ(block.size(), classStart + 2 + 1 + 1);
  EXPECT_EQ(UnFrequency(block, 4), Bytes(4, 5));
}

TEST(HckFrequency, RanksEqualCountsByTheExchangeOrder) {
  // Values 1 and 2 occur three times each, 0 once: the exchange puts 2 before 1.
  const Bytes block = Frequency({1, 1, 1, 2, 2, 2, 0});
  EXPECT_EQ(block[13], 2);
  EXPECT_EQ(block[14], 1);
  EXPECT_EQ(block[15], 0);
}

TEST(HckFrequency, TableEndsAtTheFirstAbsentRankFrom19) {
  // With 40 values, ranks 0 to 39 are in use and rank 40 is the first absent one. With all 256 in
  // use none is absent, and L stops at 255.
  EXPECT_EQ(Frequency(Noise(5000, 3, 40))[12], 40);
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(Frequency(all)[12], 255);
}

TEST(HckFrequency, RoundTripsEveryClassMix) {
  for (int range : {1, 2, 3, 19, 20, 100, 256}) {
    const Bytes source = Noise(4097, static_cast<uint32_t>(range), range);
    const Bytes block = Frequency(source);
    EXPECT_LE(block.size(), FrequencyPackedWorstCase(source.size()));
    EXPECT_EQ(UnFrequency(block, source.size()), source) << range;
  }
}

TEST(HckFrequency, RefusesBadBlocks) {
  const Bytes good = Frequency(Noise(200, 9, 30));
  Bytes highCode = good;
  // An 8-bit code is the rank less 19, so 236 means 255.
  highCode[14 + good[12] + 200 / 4 + 1] = 236;  // the first 8-bit code: rank 255, past L = 30
  Bytes bigCount = good;
  bigCount[3] = 0x7F;
  Bytes badOffset = good;
  badOffset[4] = 0xFF;
  // Thirty bytes end inside the rank table, which for L = 30 runs from 13 to 43.
  Bytes shortBlock(good.begin(), good.begin() + 30);
  for (const Bytes* c : {&highCode, &bigCount, &badOffset, &shortBlock})
    EXPECT_THROW(UnFrequency(*c, 200), EHckCodecError);
  EXPECT_THROW(UnFrequency(good, 199), EHckCodecError);
}

TEST(HckDelta, EncodesDifferencesInPlaceAndBack) {
  Bytes bytes = {10, 12, 9, 9, 255, 0};
  ASSERT_EQ(DeltaEncode(bytes.data(), bytes.size(), bytes.data()), 0);
  // Differences wrap modulo 256: 9 - 12 gives 253 and 0 - 255 gives 1.
  EXPECT_EQ(bytes, (Bytes{10, 2, 253, 0, 246, 1}));
  ASSERT_EQ(DeltaDecode(bytes.data(), bytes.size(), bytes.data()), 0);
  EXPECT_EQ(bytes, (Bytes{10, 12, 9, 9, 255, 0}));
  EXPECT_EQ(DeltaEncode(nullptr, 1, bytes.data()), -2);
  EXPECT_EQ(DeltaDecode(bytes.data(), 1, nullptr), -3);
}

// Over several of the pieces it works in side by side, in place as into another block, each
// byte is still the difference to the byte before it.
TEST(HckDelta, EncodesAcrossPiecesAsOnePass) {
  // Two full pieces and 5 bytes more give two borders. The first byte after a border needs the
  // original last byte of the piece before, which coding in place may already have overwritten.
  const Bytes source = Noise(2 * kHckPieceBytes + 5, 11);
  Bytes expected(source.size());
  for (size_t i = 0; i < source.size(); ++i)
    expected[i] = static_cast<uint8_t>(source[i] - (i ? source[i - 1] : 0));
  Bytes other(source.size());
  ASSERT_EQ(DeltaEncode(source.data(), source.size(), other.data()), 0);
  EXPECT_TRUE(other == expected);
  Bytes inPlace = source;
  ASSERT_EQ(DeltaEncode(inPlace.data(), inPlace.size(), inPlace.data()), 0);
  EXPECT_TRUE(inPlace == expected);
}

TEST(HckPlanes, SeparateAndInterleaveKeepTheTail) {
  const Bytes interleaved = {1, 2, 3, 1, 2, 3, 9, 8};
  Bytes planar(interleaved.size());
  // Eight bytes in three planes give 8 / 3 = 2 bytes for each plane; the last two belong to no
  // plane and keep their place.
  ASSERT_EQ(SeparatePlanes(interleaved.data(), planar.data(), planar.size(), 3), 0);
  EXPECT_EQ(planar, (Bytes{1, 1, 2, 2, 3, 3, 9, 8}));
  ASSERT_EQ(InterleavePlanes(planar.data(), planar.data(), planar.size(), 3), 0);
  EXPECT_EQ(planar, interleaved);
  EXPECT_EQ(SeparatePlanes(planar.data(), planar.data(), planar.size(), 9), -4);
  EXPECT_EQ(InterleavePlanes(planar.data(), planar.data(), planar.size(), 0), -4);
  EXPECT_EQ(SeparatePlanes(nullptr, planar.data(), planar.size(), 2), -4);
}

TEST(HckChain, RoundTripsAndRefusesAWrongSize) {
  const Bytes source = Noise(10000, 5, 7);
  // HckPack takes a writable pointer, so it gets a copy and the source stays for the comparison.
  Bytes scratch = source;
  const Bytes packed = HckPack(scratch.data(), scratch.size());
  EXPECT_LE(packed.size(), HckPackedWorstCase(source.size()));
  Bytes out(source.size());
  HckUnpack(packed.data(), packed.size(), out.data(), out.size());
  EXPECT_EQ(out, source);
  EXPECT_THROW(HckUnpack(packed.data(), packed.size(), out.data(), out.size() - 1), EHckCodecError);
  EXPECT_LT(PackedBufferSize(100), FrequencyPackedWorstCase(100));
}

}  // namespace
