#pragma once

// The byte codecs of the HCK format (delta, frequency classes, run lengths) and the plane
// rearrangements, over caller-provided memory blocks, and the pack chain that HCK pages and
// the compressed XML streams share.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace engine {

// A packed block that does not decode: a count or offset past its buffer, an invalid code.
class EHckCodecError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest output of each stage for n input bytes; buffers are sized with these.
size_t FrequencyPackedWorstCase(size_t n);  // n + n div 4 + 272
// Each run of three equal bytes can cost four output bytes (a run of two, then a literal that
// restarts with the third), so a run-length stream can reach 4/3 of its input.
size_t RlePackedWorstCase(size_t n);
// The whole chain: frequency, run lengths, frequency again.
size_t HckPackedWorstCase(size_t n);

// Whether a packed block of packedSize bytes can hold sourceSize bytes: within the worst case,
// and no more than the chain can expand (each stage at most 4, 64 and 4 times). Checked before
// a reader allocates for sourceSize.
bool HckPackedSizeFits(size_t sourceSize, size_t packedSize);

// Kept for callers; below the worst case, so never used to size a buffer.
size_t PackedBufferSize(size_t n);

// dest holds at least RlePackedWorstCase(count) bytes; returns the output length.
size_t RlePack(const uint8_t* source, size_t count, uint8_t* dest);
// Decodes count bytes into at most capacity bytes; returns the output length.
size_t RleUnpack(const uint8_t* source, size_t count, uint8_t* dest, size_t capacity);

// The pieces that large inputs are worked on in, side by side on several threads.
constexpr size_t kHckPieceBytes = size_t{1} << 21;

// dest holds at least FrequencyPackedWorstCase(count) bytes; returns the block length. Inputs
// longer than pieceBytes are coded in pieces of that size side by side, into the same bytes.
size_t FrequencyPack(const uint8_t* source, size_t count, uint8_t* dest,
                     size_t pieceBytes = kHckPieceBytes);
// Decodes a block of blockSize bytes into at most capacity bytes; returns n.
size_t FrequencyUnpack(const uint8_t* block, size_t blockSize, uint8_t* dest, size_t capacity);

// 0, -2 for a nil source, -3 for a nil destination; source and dest may be the same block.
int DeltaEncode(const uint8_t* source, size_t count, uint8_t* dest);
int DeltaDecode(const uint8_t* source, size_t count, uint8_t* dest);

// DeltaEncode in place on the source, then FrequencyPack.
size_t DeltaFrequencyPack(uint8_t* source, size_t count, uint8_t* dest);
// FrequencyUnpack, then DeltaDecode in place.
size_t FrequencyDeltaUnpack(const uint8_t* block, size_t blockSize, uint8_t* dest, size_t capacity);

// Planar to interleaved and back over size bytes in `planes` planes; the bytes after the last
// whole group are copied unchanged. Source and dest may be the same block. 0, or -4 for a plane
// count outside 1..8 (and for a nil source or dest).
int InterleavePlanes(const uint8_t* source, uint8_t* dest, size_t size, int planes);
int SeparatePlanes(const uint8_t* source, uint8_t* dest, size_t size, int planes);

// The chain DeltaFrequencyPack, RlePack, FrequencyPack. The source is changed by the delta step.
std::vector<uint8_t> HckPack(uint8_t* source, size_t count);
// The reverse chain into exactly sourceSize bytes; raises EHckCodecError when the block does not
// decode to that many bytes.
void HckUnpack(const uint8_t* packed, size_t packedSize, uint8_t* dest, size_t sourceSize);

}  // namespace engine
