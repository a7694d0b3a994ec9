/*
 * Packs bytes without loss by chaining simple coders. HckPack turns the data into differences,
 * codes them by frequency, run-length codes that block and codes the result by frequency again;
 * HckUnpack undoes the steps in reverse. The packing functions do not check the room at their
 * destination, so callers size it with the worst-case functions. The unpacking functions take a
 * capacity and throw through Corrupt when the data does not fit its own format.
 */
#include "engine/hck_codecs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// Bytes 0 to 3 hold n, 4 to 7 the offset of the 1-bit codes, 8 to 11 that of the 4-bit codes, and
// byte 12 is L, the last rank in the table that follows.
constexpr size_t kFrequencyHeader = 13;  // n, two offsets, L
constexpr int kMaxLiteral = 127;
// A run of k is stored as the control byte 1 - k, so lengths 2 to 127 become -1 to -126. Control
// bytes from 0 up are literal lengths.
constexpr int kMaxRun = 127;

[[noreturn]] void Corrupt() { throw EHckCodecError("Corrupted packed data"); }

void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetU32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The classes hold 1, 2, 16 and 237 ranks, with codes of 0, 1, 4 and 8 bits after the 2-bit class.
int ClassOfRank(int rank) { return rank == 0 ? 0 : rank <= 2 ? 1 : rank <= 18 ? 2 : 3; }

// Rank 0 the most frequent value; among equal counts the exchange order below decides, and it
// must stay exactly this for byte-identical output.
std::array<uint8_t, 256> RankValues(const std::array<size_t, 256>& counts) {
  std::array<uint8_t, 256> order;
  for (int r = 0; r < 256; ++r) order[r] = static_cast<uint8_t>(r);
  // The swaps also move the displaced values, so ties do not come out in value order. With counts
  // 1, 1 and 2 for the values 0, 1 and 2 the result starts 2, 1, 0, where a stable sort would give
  // 2, 0, 1.
  for (int r = 0; r < 255; ++r)
    for (int j = 255; j > r; --j)
      if (counts[order[r]] < counts[order[j]]) std::swap(order[r], order[j]);
  return order;
}

uint8_t* PutLiterals(uint8_t* d, const uint8_t* s, size_t len) {
  while (len > 0) {
    // 300 literals become items of 127, 127 and 46; a length of zero writes nothing.
    const size_t k = std::min<size_t>(kMaxLiteral, len);
    *d++ = static_cast<uint8_t>(k);
    std::memcpy(d, s, k);
    d += k;
    s += k;
    len -= k;
  }
  return d;
}

// len >= 2; a last item of one byte is avoided by shortening the one before it.
uint8_t* PutRun(uint8_t* d, uint8_t value, size_t len) {
  while (len > 0) {
    size_t k = std::min<size_t>(kMaxRun, len);
    // A run of 128 is split into 126 and 2. Splitting it into 127 and 1 would give the last item
    // the control byte 0, which RleUnpack reads as an empty literal.
    if (len - k == 1) --k;
    *d++ = static_cast<uint8_t>(1 - static_cast<int>(k));
    *d++ = value;
    len -= k;
  }
  return d;
}

template <class T>
std::unique_ptr<T[]> Scratch(size_t n) {
  // The memory is not initialised, so a stage may read only what an earlier one has written.
  return std::make_unique_for_overwrite<T[]>(n);
}

}  // namespace

// The 272 is the 13-byte header, a full table of 256 and one spare byte in each of three streams;
// n / 4 is for the classes and n for symbols that all take 8-bit codes.
size_t FrequencyPackedWorstCase(size_t n) { return n + n / 4 + 272; }
// A row of three-byte runs costs four bytes for each, since the last byte of a run goes into a
// literal of its own.
size_t RlePackedWorstCase(size_t n) { return n + n / 2 + 8; }
size_t HckPackedWorstCase(size_t n) {
  return FrequencyPackedWorstCase(RlePackedWorstCase(FrequencyPackedWorstCase(n)));
}
bool HckPackedSizeFits(size_t sourceSize, size_t packedSize) {
  // One packed byte yields at most 4 symbols in either frequency stage, and two run-length bytes
  // yield at most 127, which is below 64 for each byte. This bounds the claimed size before
  // HckUnpack allocates by it.
  constexpr size_t kMaxExpansion = 4 * 64 * 4;
  return packedSize <= HckPackedWorstCase(sourceSize) && sourceSize <= kMaxExpansion * (packedSize + 1);
}

size_t PackedBufferSize(size_t n) { return n + n / 4 + 19; }

size_t RlePack(const uint8_t* source, size_t count, uint8_t* dest) {
  // Too short to hold a run of three, the input becomes one literal item; an empty one gives the
  // single byte 0.
  if (count < 3) {
    dest[0] = static_cast<uint8_t>(count);
    if (count > 0) std::memcpy(dest + 1, source, count);
    return count + 1;
  }
  uint8_t* d = dest;
  size_t pending = 0;  // start of the section not yet written
  bool inRun = false;
  for (size_t i = 2; i < count; ++i) {
    const uint8_t b = source[i];
    if (inRun) {
      if (b != source[pending]) {
        // The run's last byte starts the next literal section.
        d = PutRun(d, source[pending], i - 1 - pending);
        pending = i - 1;
        inRun = false;
      }
    } else if (b == source[i - 1] && b == source[i - 2]) {
      d = PutLiterals(d, source + pending, i - 2 - pending);
      pending = i - 2;
      inRun = true;
    }
  }
  const size_t rest = count - pending;
  d = inRun && rest > 1 ? PutRun(d, source[pending], rest) : PutLiterals(d, source + pending, rest);
  return static_cast<size_t>(d - dest);
}

size_t RleUnpack(const uint8_t* source, size_t count, uint8_t* dest, size_t capacity) {
  size_t in = 0;
  size_t out = 0;
  while (in < count) {
    // The sign of the control byte tells a literal from a run.
    const int c = static_cast<int8_t>(source[in++]);
    if (c >= 0) {
      const size_t len = static_cast<size_t>(c);
      // Comparing with the room left cannot overflow, because in never passes count and out never
      // passes capacity.
      if (len > count - in || len > capacity - out) Corrupt();
      if (len > 0) std::memcpy(dest + out, source + in, len);
      in += len;
      out += len;
    } else {
      // The writer never produces -127 or -128, and a run also needs its value byte.
      if (c < -126 || in == count) Corrupt();
      const size_t len = static_cast<size_t>(1 - c);
      if (len > capacity - out) Corrupt();
      std::memset(dest + out, source[in++], len);
      out += len;
    }
  }
  return out;
}

size_t FrequencyPack(const uint8_t* source, size_t count, uint8_t* dest) {
  std::array<size_t, 256> counts{};
  for (size_t i = 0; i < count; ++i) ++counts[source[i]];
  const std::array<uint8_t, 256> table = RankValues(counts);

  int last = 255;
  // Counts fall with rank, so the ranks after the first unused one are unused too. The table holds
  // at least 20 entries, as the search starts at rank 19.
  for (int r = 19; r < 256; ++r)
    if (counts[table[r]] == 0) {
      last = r;
      break;
    }

  std::array<uint8_t, 256> classOf;
  std::array<uint8_t, 256> codeOf;
  size_t classCount[4] = {};
  for (int r = 0; r < 256; ++r) {
    const int cls = ClassOfRank(r);
    classOf[table[r]] = static_cast<uint8_t>(cls);
    // Codes count from the first rank of their class: rank 5 is class 2 with code 2, rank 20 is
    // class 3 with code 1.
    codeOf[table[r]] = static_cast<uint8_t>(cls == 1 ? r - 1 : cls == 2 ? r - 3 : cls == 3 ? r - 19 : 0);
    classCount[cls] += counts[table[r]];
  }

  // The streams follow the table in the order classes, 8-bit, 4-bit and 1-bit codes. Except for
  // the 8-bit one, each has a byte more than the rounded-down size, which takes a partial last
  // byte and gives the decoder the room it checks for.
  const size_t classStart = kFrequencyHeader + static_cast<size_t>(last) + 1;
  const size_t off8 = classStart + count / 4 + 1;
  const size_t off4 = off8 + classCount[3];
  const size_t off1 = off4 + classCount[2] / 2 + 1;
  const size_t end = off1 + classCount[1] / 8 + 1;

  PutU32(dest, static_cast<uint32_t>(count));
  PutU32(dest + 4, static_cast<uint32_t>(off1));
  PutU32(dest + 8, static_cast<uint32_t>(off4));
  dest[12] = static_cast<uint8_t>(last);
  std::memcpy(dest + kFrequencyHeader, table.data(), static_cast<size_t>(last) + 1);
  // The packed streams are filled with OR and must start at zero; this also fixes the value of
  // their unused bits. The 8-bit stream is written whole.
  std::memset(dest + classStart, 0, off8 - classStart);
  std::memset(dest + off4, 0, end - off4);

  uint8_t* classes = dest + classStart;
  uint8_t* p8 = dest + off8;
  uint8_t* p4 = dest + off4;
  uint8_t* p1 = dest + off1;
  size_t n4 = 0;
  size_t n1 = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t v = source[i];
    const uint8_t cls = classOf[v];
    // Symbol 5 goes into byte 1, shifted left by 2.
    classes[i >> 2] |= static_cast<uint8_t>(cls << ((i & 3) * 2));
    switch (cls) {
      case 1:
        p1[n1 >> 3] |= static_cast<uint8_t>(codeOf[v] << (n1 & 7));
        ++n1;
        break;
      case 2:
        p4[n4 >> 1] |= static_cast<uint8_t>(codeOf[v] << ((n4 & 1) * 4));
        ++n4;
        break;
      case 3:
        *p8++ = codeOf[v];
        break;
      default:
        break;
    }
  }
  return end;
}

namespace {

// How many symbols of classes 1, 2 and 3 the first n class-stream entries hold.
std::array<size_t, 4> CountClasses(const uint8_t* classes, size_t n) {
  static const auto kPerByte = [] {
    std::array<std::array<uint8_t, 4>, 256> table{};
    // For each possible byte the table counts its four 2-bit fields by class, so whole bytes need
    // no unpacking.
    for (int b = 0; b < 256; ++b)
      for (int k = 0; k < 4; ++k) ++table[b][(b >> (2 * k)) & 3];
    return table;
  }();
  std::array<size_t, 4> counts{};
  for (size_t i = 0; i < n / 4; ++i)
    for (int c = 1; c < 4; ++c) counts[c] += kPerByte[classes[i]][c];
  for (size_t i = n / 4 * 4; i < n; ++i) ++counts[(classes[i >> 2] >> ((i & 3) * 2)) & 3];
  return counts;
}

}  // namespace

size_t FrequencyUnpack(const uint8_t* block, size_t blockSize, uint8_t* dest, size_t capacity) {
  if (blockSize < kFrequencyHeader + 1) Corrupt();
  const size_t n = GetU32(block);
  const size_t off1 = GetU32(block + 4);
  const size_t off4 = GetU32(block + 8);
  const size_t last = block[12];
  const size_t classStart = kFrequencyHeader + last + 1;
  // The order matters: classStart is known to lie within the block before it is subtracted.
  if (n > capacity || classStart > blockSize || n / 4 + 1 > blockSize - classStart) Corrupt();
  const size_t off8 = classStart + n / 4 + 1;
  // With the offsets in ascending order the stream sizes below cannot wrap around.
  if (off8 > off4 || off4 > off1 || off1 > blockSize) Corrupt();

  // Every stream holds more room than codes, as the writer makes them (a code stream runs one
  // byte past its last code at most, into the next stream). So each symbol is decoded without a
  // branch: the candidate rank of each class is formed and the class picks one. Ranks past the
  // table map to a flag that is checked once at the end.
  const uint8_t* classes = block + classStart;
  const std::array<size_t, 4> counts = CountClasses(classes, n);
  // The 1-bit and 4-bit streams must have a code to spare, since symbol reads all three streams
  // for every symbol, even after the last code of a class. The 8-bit stream may be full: the read
  // past it lands in the 4-bit stream, which is then not empty.
  if (counts[1] >= (blockSize - off1) * 8 || counts[2] >= (off1 - off4) * 2 || counts[3] > off4 - off8) Corrupt();

  constexpr uint16_t kBadRank = 0x100;
  // The highest rank that can be formed is 19 + 255, so every lookup stays inside the table.
  std::array<uint16_t, 19 + 256> table;
  for (size_t r = 0; r < table.size(); ++r) table[r] = r <= last ? block[kFrequencyHeader + r] : kBadRank;
  const uint8_t* const p8 = block + off8;
  const uint8_t* const p4 = block + off4;
  const uint8_t* const p1 = block + off1;
  size_t n8 = 0;
  size_t n4 = 0;
  size_t n1 = 0;
  uint16_t flags = 0;
  const auto symbol = [&](size_t cls) {
    const size_t is1 = cls == 1;
    const size_t is2 = cls == 2;
    const size_t is3 = cls == 3;
    const size_t rank = is1 * (1 + ((p1[n1 >> 3] >> (n1 & 7)) & 1)) +
                        is2 * (3 + ((p4[n4 >> 1] >> ((n4 & 1) * 4)) & 15)) + is3 * (19 + size_t{p8[n8]});
    const uint16_t value = table[rank];
    flags |= value;
    n1 += is1;
    n4 += is2;
    n8 += is3;
    return static_cast<uint8_t>(value);
  };
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const size_t b = classes[i >> 2];
    dest[i] = symbol(b & 3);
    dest[i + 1] = symbol((b >> 2) & 3);
    dest[i + 2] = symbol((b >> 4) & 3);
    dest[i + 3] = symbol(b >> 6);
  }
  for (; i < n; ++i) dest[i] = symbol((classes[i >> 2] >> ((i & 3) * 2)) & 3);
  // By now n bytes have been written, so the destination holds unusable data when this throws.
  if (flags & kBadRank) Corrupt();
  return n;
}

int DeltaEncode(const uint8_t* source, size_t count, uint8_t* dest) {
  if (!source) return -2;
  if (!dest) return -3;
  uint8_t previous = 0;
  for (size_t i = 0; i < count; ++i) {
    // The byte is saved before the write, so source and dest may be the same buffer. Differences
    // wrap modulo 256: 10, 12, 11 becomes 10, 2, 255, and DeltaDecode wraps back the same way.
    const uint8_t b = source[i];
    dest[i] = static_cast<uint8_t>(b - previous);
    previous = b;
  }
  return 0;
}

int DeltaDecode(const uint8_t* source, size_t count, uint8_t* dest) {
  if (!source) return -2;
  if (!dest) return -3;
  uint8_t sum = 0;
  for (size_t i = 0; i < count; ++i) {
    sum = static_cast<uint8_t>(sum + source[i]);
    dest[i] = sum;
  }
  return 0;
}

size_t DeltaFrequencyPack(uint8_t* source, size_t count, uint8_t* dest) {
  // The differences replace the caller's source bytes.
  DeltaEncode(source, count, source);
  return FrequencyPack(source, count, dest);
}

size_t FrequencyDeltaUnpack(const uint8_t* block, size_t blockSize, uint8_t* dest, size_t capacity) {
  const size_t n = FrequencyUnpack(block, blockSize, dest, capacity);
  DeltaDecode(dest, n, dest);
  return n;
}

namespace {

// Copies the source aside when it is the destination.
template <class Move>
int Rearrange(const uint8_t* source, uint8_t* dest, size_t size, int planes, Move move) {
  if (planes < 1 || planes > 8 || !source || !dest) return -4;
  std::unique_ptr<uint8_t[]> copy;
  if (source == dest && size > 0) {
    copy = Scratch<uint8_t>(size);
    std::memcpy(copy.get(), source, size);
    source = copy.get();
  }
  const size_t p = static_cast<size_t>(planes);
  const size_t m = size / p;
  move(source, dest, m, p);
  // The bytes left over after whole planes keep their place: with size 10 and 4 planes, m is 2 and
  // the last two bytes are copied as they are.
  std::memmove(dest + p * m, source + p * m, size - p * m);
  return 0;
}

}  // namespace

int InterleavePlanes(const uint8_t* source, uint8_t* dest, size_t size, int planes) {
  return Rearrange(source, dest, size, planes, [](const uint8_t* s, uint8_t* d, size_t m, size_t p) {
    for (size_t k = 0; k < p; ++k)
      for (size_t i = 0; i < m; ++i) d[i * p + k] = s[k * m + i];
  });
}

int SeparatePlanes(const uint8_t* source, uint8_t* dest, size_t size, int planes) {
  return Rearrange(source, dest, size, planes, [](const uint8_t* s, uint8_t* d, size_t m, size_t p) {
    for (size_t k = 0; k < p; ++k)
      for (size_t i = 0; i < m; ++i) d[k * m + i] = s[i * p + k];
  });
}

std::vector<uint8_t> HckPack(uint8_t* source, size_t count) {
  const size_t frequencyMax = FrequencyPackedWorstCase(count);
  auto inner = Scratch<uint8_t>(RlePackedWorstCase(frequencyMax));
  // Sized for the last stage, this buffer also has room for the first stage's output, which may be
  // overwritten once RlePack has read it.
  auto outer = Scratch<uint8_t>(HckPackedWorstCase(count));
  // The source holds differences after this call, so the caller must not use it as the original
  // data.
  const size_t a = DeltaFrequencyPack(source, count, outer.get());
  const size_t b = RlePack(outer.get(), a, inner.get());
  const size_t c = FrequencyPack(inner.get(), b, outer.get());
  return std::vector<uint8_t>(outer.get(), outer.get() + c);
}

void HckUnpack(const uint8_t* packed, size_t packedSize, uint8_t* dest, size_t sourceSize) {
  if (!HckPackedSizeFits(sourceSize, packedSize)) Corrupt();
  const size_t frequencyMax = FrequencyPackedWorstCase(sourceSize);
  const size_t rleMax = RlePackedWorstCase(frequencyMax);
  auto runs = Scratch<uint8_t>(rleMax);
  const size_t b = FrequencyUnpack(packed, packedSize, runs.get(), rleMax);
  auto deltas = Scratch<uint8_t>(frequencyMax);
  const size_t a = RleUnpack(runs.get(), b, deltas.get(), frequencyMax);
  // The caller must know the exact original size; a block that decodes to fewer bytes is rejected
  // as well.
  if (FrequencyDeltaUnpack(deltas.get(), a, dest, sourceSize) != sourceSize) Corrupt();
}

}  // namespace engine
