#include "engine/raster/hck_codecs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/parallel_bands.h"

namespace engine {
namespace {

constexpr size_t kFrequencyHeader = 13;  // n, two offsets, L
constexpr int kMaxLiteral = 127;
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

int ClassOfRank(int rank) { return rank == 0 ? 0 : rank <= 2 ? 1 : rank <= 18 ? 2 : 3; }

// Rank 0 the most frequent value; among equal counts the exchange order below decides, and it
// must stay exactly this for byte-identical output.
std::array<uint8_t, 256> RankValues(const std::array<size_t, 256>& counts) {
  std::array<uint8_t, 256> order;
  for (int r = 0; r < 256; ++r) order[r] = static_cast<uint8_t>(r);
  for (int r = 0; r < 255; ++r)
    for (int j = 255; j > r; --j)
      if (counts[order[r]] < counts[order[j]]) std::swap(order[r], order[j]);
  return order;
}

uint8_t* PutLiterals(uint8_t* d, const uint8_t* s, size_t len) {
  while (len > 0) {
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
    if (len - k == 1) --k;
    *d++ = static_cast<uint8_t>(1 - static_cast<int>(k));
    *d++ = value;
    len -= k;
  }
  return d;
}

template <class T>
std::unique_ptr<T[]> Scratch(size_t n) {
  return std::make_unique_for_overwrite<T[]>(n);
}

}  // namespace

size_t FrequencyPackedWorstCase(size_t n) { return n + n / 4 + 272; }
size_t RlePackedWorstCase(size_t n) { return n + n / 2 + 8; }
size_t HckPackedWorstCase(size_t n) {
  return FrequencyPackedWorstCase(RlePackedWorstCase(FrequencyPackedWorstCase(n)));
}
bool HckPackedSizeFits(size_t sourceSize, size_t packedSize) {
  constexpr size_t kMaxExpansion = 4 * 64 * 4;
  return packedSize <= HckPackedWorstCase(sourceSize) &&
         sourceSize <= kMaxExpansion * (packedSize + 1);
}

size_t PackedBufferSize(size_t n) { return n + n / 4 + 19; }

size_t RlePack(const uint8_t* source, size_t count, uint8_t* dest) {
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
    const int c = static_cast<int8_t>(source[in++]);
    if (c >= 0) {
      const size_t len = static_cast<size_t>(c);
      if (len > count - in || len > capacity - out) Corrupt();
      if (len > 0) std::memcpy(dest + out, source + in, len);
      in += len;
      out += len;
    } else {
      if (c < -126 || in == count) Corrupt();
      const size_t len = static_cast<size_t>(1 - c);
      if (len > capacity - out) Corrupt();
      std::memset(dest + out, source[in++], len);
      out += len;
    }
  }
  return out;
}

namespace {
// Four partial counts, so that runs of one value do not wait on the same counter.
std::array<size_t, 256> CountValues(const uint8_t* source, size_t count) {
  std::array<std::array<size_t, 256>, 4> partial{};
  size_t i = 0;
  for (; i + 4 <= count; i += 4)
    for (size_t k = 0; k < 4; ++k) ++partial[k][source[i + k]];
  for (; i < count; ++i) ++partial[0][source[i]];
  std::array<size_t, 256> counts{};
  for (size_t v = 0; v < 256; ++v)
    counts[v] = partial[0][v] + partial[1][v] + partial[2][v] + partial[3][v];
  return counts;
}

// The class stream and the byte codes. Every symbol stores its code at the next byte position
// and only class 3 advances it, so no branch depends on the data; the store after the last code
// lands on the first byte of the 4-bit stream, which is written afterwards.
// A piece that others follow (count a multiple of 4) leaves the class byte after it to them.
void PutClassesAndBytes(const uint8_t* source, size_t count,
                        const std::array<uint8_t, 256>& classOf,
                        const std::array<uint8_t, 256>& codeOf, uint8_t* classes, uint8_t* p8,
                        bool last = true) {
  size_t n8 = 0;
  const auto put = [&](uint8_t v) {
    const uint8_t cls = classOf[v];
    p8[n8] = codeOf[v];
    n8 += cls == 3;
    return cls;
  };
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    const uint8_t c0 = put(source[i]);
    const uint8_t c1 = put(source[i + 1]);
    const uint8_t c2 = put(source[i + 2]);
    const uint8_t c3 = put(source[i + 3]);
    classes[i >> 2] = static_cast<uint8_t>(c0 | (c1 << 2) | (c2 << 4) | (c3 << 6));
  }
  if (!last) return;
  uint8_t tail = 0;
  for (; i < count; ++i) tail = static_cast<uint8_t>(tail | (put(source[i]) << ((i & 3) * 2)));
  classes[count >> 2] = tail;
}

// The 1-bit and 4-bit codes, over zeroed streams, the first code at bit n1 of p1 and at nibble
// n4 of p4 (below 8 and 2). Each stream's current byte is built in a register and stored on
// every symbol; the byte restarts once its last code is in.
void PutNarrowCodes(const uint8_t* source, size_t count, const std::array<uint8_t, 256>& classOf,
                    const std::array<uint8_t, 256>& codeOf, uint8_t* p4, uint8_t* p1, size_t n1 = 0,
                    size_t n4 = 0) {
  std::array<uint8_t, 256> code1{};
  std::array<uint8_t, 256> code4{};
  for (size_t v = 0; v < 256; ++v) {
    if (classOf[v] == 1) code1[v] = codeOf[v];
    if (classOf[v] == 2) code4[v] = codeOf[v];
  }
  uint32_t byte1 = 0;
  uint32_t byte4 = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t v = source[i];
    const uint8_t cls = classOf[v];
    byte1 |= uint32_t{code1[v]} << (n1 & 7);
    byte4 |= uint32_t{code4[v]} << ((n4 & 1) * 4);
    p1[n1 >> 3] = static_cast<uint8_t>(byte1);
    p4[n4 >> 1] = static_cast<uint8_t>(byte4);
    n1 += cls == 1;
    n4 += cls == 2;
    byte1 &= 0u - uint32_t{(n1 & 7) != 0};
    byte4 &= 0u - static_cast<uint32_t>(n4 & 1);
  }
}

}  // namespace

namespace {

// A piece of the symbols to code, its values' counts, and how many codes of each class the
// pieces before it hold: where its codes start in each stream.
struct TFrequencyPiece {
  size_t Begin = 0;
  size_t End = 0;
  std::array<size_t, 256> Counts{};
  std::array<size_t, 4> Before{};
};

std::vector<TFrequencyPiece> SplitIntoPieces(size_t count, size_t pieceBytes) {
  const size_t size = std::max<size_t>(4, pieceBytes / 4 * 4);
  std::vector<TFrequencyPiece> pieces(std::max<size_t>(1, (count + size - 1) / size));
  for (size_t k = 0; k < pieces.size(); ++k) {
    pieces[k].Begin = k * size;
    pieces[k].End = std::min(count, (k + 1) * size);
  }
  return pieces;
}

void RunPieces(std::vector<TFrequencyPiece>& pieces,
               const std::function<void(size_t, TFrequencyPiece&)>& run) {
  platform::RunBands(static_cast<int>(pieces.size()), [&](int band, unsigned) {
    const auto k = static_cast<size_t>(band);
    run(k, pieces[k]);
  });
}

size_t CountOfClass(const TFrequencyPiece& piece, const std::array<uint8_t, 256>& classOf,
                    int cls) {
  size_t count = 0;
  for (size_t v = 0; v < 256; ++v) count += classOf[v] == cls ? piece.Counts[v] : 0;
  return count;
}

// ORs a piece's first byte into the byte the piece before it ended in, then copies the rest.
void JoinCodes(uint8_t* at, const std::vector<uint8_t>& bytes) {
  at[0] |= bytes[0];
  std::memcpy(at + 1, bytes.data() + 1, bytes.size() - 1);
}

}  // namespace

// Large inputs are coded in pieces on several threads: each piece writes its class bytes in
// place, and its byte and narrow codes into bytes of its own that are joined afterwards, so that
// the block is byte for byte the one a single pass writes.
size_t FrequencyPack(const uint8_t* source, size_t count, uint8_t* dest, size_t pieceBytes) {
  std::vector<TFrequencyPiece> pieces = SplitIntoPieces(count, pieceBytes);
  RunPieces(pieces, [&](size_t, TFrequencyPiece& piece) {
    piece.Counts = CountValues(source + piece.Begin, piece.End - piece.Begin);
  });
  std::array<size_t, 256> counts{};
  for (const TFrequencyPiece& piece : pieces)
    for (size_t v = 0; v < 256; ++v) counts[v] += piece.Counts[v];
  const std::array<uint8_t, 256> table = RankValues(counts);

  int last = 255;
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
    codeOf[table[r]] = static_cast<uint8_t>(cls == 1   ? r - 1
                                            : cls == 2 ? r - 3
                                            : cls == 3 ? r - 19
                                                       : 0);
    classCount[cls] += counts[table[r]];
  }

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
  if (pieces.size() == 1) {
    PutClassesAndBytes(source, count, classOf, codeOf, dest + classStart, dest + off8);
    std::memset(dest + off4, 0, end - off4);
    PutNarrowCodes(source, count, classOf, codeOf, dest + off4, dest + off1);
    return end;
  }

  std::array<size_t, 4> before{};
  for (TFrequencyPiece& piece : pieces) {
    piece.Before = before;
    for (size_t v = 0; v < 256; ++v) before[classOf[v]] += piece.Counts[v];
  }
  // Each piece's byte codes go to bytes of its own first: its last store lands one past its
  // codes, where the next piece's first code goes.
  std::vector<std::vector<uint8_t>> bytes(pieces.size());
  RunPieces(pieces, [&](size_t k, TFrequencyPiece& piece) {
    bytes[k].resize(CountOfClass(piece, classOf, 3) + 1);
    PutClassesAndBytes(source + piece.Begin, piece.End - piece.Begin, classOf, codeOf,
                       dest + classStart + piece.Begin / 4, bytes[k].data(),
                       k + 1 == pieces.size());
  });
  RunPieces(pieces, [&](size_t k, TFrequencyPiece& piece) {
    std::memcpy(dest + off8 + piece.Before[3], bytes[k].data(), bytes[k].size() - 1);
  });
  std::memset(dest + off4, 0, end - off4);

  std::vector<std::vector<uint8_t>> ones(pieces.size());
  std::vector<std::vector<uint8_t>> fours(pieces.size());
  RunPieces(pieces, [&](size_t k, TFrequencyPiece& piece) {
    const size_t bit = piece.Before[1] % 8;
    const size_t nibble = piece.Before[2] % 2;
    ones[k].assign((bit + CountOfClass(piece, classOf, 1)) / 8 + 1, 0);
    fours[k].assign((nibble + CountOfClass(piece, classOf, 2)) / 2 + 1, 0);
    PutNarrowCodes(source + piece.Begin, piece.End - piece.Begin, classOf, codeOf, fours[k].data(),
                   ones[k].data(), bit, nibble);
  });
  for (size_t k = 0; k < pieces.size(); ++k) {
    JoinCodes(dest + off1 + pieces[k].Before[1] / 8, ones[k]);
    JoinCodes(dest + off4 + pieces[k].Before[2] / 2, fours[k]);
  }
  return end;
}

namespace {

// How many symbols of classes 1, 2 and 3 the first n class-stream entries hold.
std::array<size_t, 4> CountClasses(const uint8_t* classes, size_t n) {
  static const auto kPerByte = [] {
    std::array<std::array<uint8_t, 4>, 256> table{};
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

// For one class byte (four symbols): where each symbol's code sits in the word of packed next
// codes (4 bits of the 1-bit stream, then 16 of the 4-bit stream, then 32 of the byte stream),
// its width mask and the first rank of its class, and how far each stream advances.
struct TClassGroup {
  uint8_t Shift[4];
  uint8_t Mask[4];
  uint8_t Base[4];
  uint8_t Count[4];
};

constexpr std::array<TClassGroup, 256> MakeClassGroups() {
  constexpr uint8_t kStart[4] = {0, 0, 4, 20};
  constexpr uint8_t kWidth[4] = {0, 1, 4, 8};
  constexpr uint8_t kMask[4] = {0, 1, 15, 255};
  constexpr uint8_t kBase[4] = {0, 1, 3, 19};
  std::array<TClassGroup, 256> groups{};
  for (int b = 0; b < 256; ++b) {
    TClassGroup& g = groups[b];
    for (int k = 0; k < 4; ++k) {
      const int cls = (b >> (2 * k)) & 3;
      g.Shift[k] = static_cast<uint8_t>(kStart[cls] + kWidth[cls] * g.Count[cls]);
      g.Mask[k] = kMask[cls];
      g.Base[k] = kBase[cls];
      ++g.Count[cls];
    }
  }
  return groups;
}

constexpr std::array<TClassGroup, 256> kClassGroups = MakeClassGroups();

// FrequencyUnpack, and with kSum the running sum of the decoded bytes (the delta decoding) in
// the same pass.
template <bool kSum>
size_t DecodeFrequency(const uint8_t* block, size_t blockSize, uint8_t* dest, size_t capacity) {
  if (blockSize < kFrequencyHeader + 1) Corrupt();
  const size_t n = GetU32(block);
  const size_t off1 = GetU32(block + 4);
  const size_t off4 = GetU32(block + 8);
  const size_t last = block[12];
  const size_t classStart = kFrequencyHeader + last + 1;
  if (n > capacity || classStart > blockSize || n / 4 + 1 > blockSize - classStart) Corrupt();
  const size_t off8 = classStart + n / 4 + 1;
  if (off8 > off4 || off4 > off1 || off1 > blockSize) Corrupt();

  // Every stream holds more room than codes, as the writer makes them (a code stream runs one
  // byte past its last code at most, into the next stream). So each symbol is decoded without a
  // branch on its class, and ranks past the table map to a flag that is checked once at the end.
  const uint8_t* classes = block + classStart;
  const std::array<size_t, 4> counts = CountClasses(classes, n);
  if (counts[1] >= (blockSize - off1) * 8 || counts[2] >= (off1 - off4) * 2 ||
      counts[3] > off4 - off8)
    Corrupt();

  constexpr uint16_t kBadRank = 0x100;
  std::array<uint16_t, 19 + 256> table;
  for (size_t r = 0; r < table.size(); ++r)
    table[r] = r <= last ? block[kFrequencyHeader + r] : kBadRank;
  const uint8_t* const p8 = block + off8;
  const uint8_t* const p4 = block + off4;
  const uint8_t* const p1 = block + off1;
  size_t n8 = 0;
  size_t n4 = 0;
  size_t n1 = 0;
  uint16_t flags = 0;
  uint8_t sum = 0;
  const auto put = [&](size_t i, uint16_t value) {
    if constexpr (kSum) {
      sum = static_cast<uint8_t>(sum + value);
      dest[i] = sum;
    } else {
      dest[i] = static_cast<uint8_t>(value);
    }
  };
  // One symbol at a time: the candidate rank of each class is formed and the class picks one.
  const auto symbol = [&](size_t cls) {
    const size_t is1 = cls == 1;
    const size_t is2 = cls == 2;
    const size_t is3 = cls == 3;
    const size_t rank = is1 * (1 + ((p1[n1 >> 3] >> (n1 & 7)) & 1)) +
                        is2 * (3 + ((p4[n4 >> 1] >> ((n4 & 1) * 4)) & 15)) +
                        is3 * (19 + size_t{p8[n8]});
    const uint16_t value = table[rank];
    flags |= value;
    n1 += is1;
    n4 += is2;
    n8 += is3;
    return value;
  };
  // Four symbols at a time while a 4-byte read of each stream stays inside the block: the next
  // codes of the three streams are packed into one word, and the class byte's entry says where
  // each symbol's code sits in it.
  const auto windowsInside = [&] {
    return off1 + (n1 >> 3) + 4 <= blockSize && off4 + (n4 >> 1) + 4 <= blockSize &&
           off8 + n8 + 4 <= blockSize;
  };
  size_t i = 0;
  for (; i + 4 <= n && windowsInside(); i += 4) {
    const TClassGroup& g = kClassGroups[classes[i >> 2]];
    const uint64_t codes = ((GetU32(p1 + (n1 >> 3)) >> (n1 & 7)) & 0xF) |
                           uint64_t{((GetU32(p4 + (n4 >> 1)) >> ((n4 & 1) * 4)) & 0xFFFF) << 4} |
                           (uint64_t{GetU32(p8 + n8)} << 20);
    for (int k = 0; k < 4; ++k) {
      const uint16_t value = table[g.Base[k] + ((codes >> g.Shift[k]) & g.Mask[k])];
      flags |= value;
      put(i + k, value);
    }
    n1 += g.Count[1];
    n4 += g.Count[2];
    n8 += g.Count[3];
  }
  for (; i < n; ++i) put(i, symbol((classes[i >> 2] >> ((i & 3) * 2)) & 3));
  if (flags & kBadRank) Corrupt();
  return n;
}

}  // namespace

size_t FrequencyUnpack(const uint8_t* block, size_t blockSize, uint8_t* dest, size_t capacity) {
  return DecodeFrequency<false>(block, blockSize, dest, capacity);
}

// In pieces side by side, each from the byte before it, read before any piece writes.
int DeltaEncode(const uint8_t* source, size_t count, uint8_t* dest) {
  if (!source) return -2;
  if (!dest) return -3;
  const size_t pieces = (count + kHckPieceBytes - 1) / kHckPieceBytes;
  std::vector<uint8_t> before(pieces, 0);
  for (size_t k = 1; k < pieces; ++k) before[k] = source[k * kHckPieceBytes - 1];
  platform::RunBands(static_cast<int>(pieces), [&](int band, unsigned) {
    const auto k = static_cast<size_t>(band);
    const size_t end = std::min(count, (k + 1) * kHckPieceBytes);
    uint8_t previous = before[k];
    for (size_t i = k * kHckPieceBytes; i < end; ++i) {
      const uint8_t b = source[i];
      dest[i] = static_cast<uint8_t>(b - previous);
      previous = b;
    }
  });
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
  DeltaEncode(source, count, source);
  return FrequencyPack(source, count, dest);
}

size_t FrequencyDeltaUnpack(const uint8_t* block, size_t blockSize, uint8_t* dest,
                            size_t capacity) {
  return DecodeFrequency<true>(block, blockSize, dest, capacity);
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
  std::memmove(dest + p * m, source + p * m, size - p * m);
  return 0;
}

}  // namespace

int InterleavePlanes(const uint8_t* source, uint8_t* dest, size_t size, int planes) {
  return Rearrange(source, dest, size, planes,
                   [](const uint8_t* s, uint8_t* d, size_t m, size_t p) {
                     for (size_t k = 0; k < p; ++k)
                       for (size_t i = 0; i < m; ++i) d[i * p + k] = s[k * m + i];
                   });
}

int SeparatePlanes(const uint8_t* source, uint8_t* dest, size_t size, int planes) {
  return Rearrange(source, dest, size, planes,
                   [](const uint8_t* s, uint8_t* d, size_t m, size_t p) {
                     for (size_t k = 0; k < p; ++k)
                       for (size_t i = 0; i < m; ++i) d[k * m + i] = s[i * p + k];
                   });
}

std::vector<uint8_t> HckPack(uint8_t* source, size_t count) {
  const size_t frequencyMax = FrequencyPackedWorstCase(count);
  auto inner = Scratch<uint8_t>(RlePackedWorstCase(frequencyMax));
  auto outer = Scratch<uint8_t>(HckPackedWorstCase(count));
  const size_t a = DeltaFrequencyPack(source, count, outer.get());
  const size_t b = RlePack(outer.get(), a, inner.get());
  const size_t c = FrequencyPack(inner.get(), b, outer.get());
  return std::vector<uint8_t>(outer.get(), outer.get() + c);
}

void HckUnpack(const uint8_t* packed, size_t packedSize, uint8_t* dest, size_t sourceSize) {
  if (!HckPackedSizeFits(sourceSize, packedSize)) Corrupt();
  const size_t frequencyMax = FrequencyPackedWorstCase(sourceSize);
  const size_t rleMax = RlePackedWorstCase(frequencyMax);
  // The run-length stream goes into dest when it fits, which the last stage overwrites anyway:
  // fewer fresh pages to touch.
  std::unique_ptr<uint8_t[]> scratch;
  uint8_t* runs = dest;
  if (packedSize < 4 || GetU32(packed) > sourceSize) {
    scratch = Scratch<uint8_t>(rleMax);
    runs = scratch.get();
  }
  const size_t b = FrequencyUnpack(packed, packedSize, runs, runs == dest ? sourceSize : rleMax);
  auto deltas = Scratch<uint8_t>(frequencyMax);
  const size_t a = RleUnpack(runs, b, deltas.get(), frequencyMax);
  if (FrequencyDeltaUnpack(deltas.get(), a, dest, sourceSize) != sourceSize) Corrupt();
}

}  // namespace engine
