#pragma once

#include <cstddef>
#include <cstdint>

namespace packages {

// One block coded with PPMd variant G: a 4-byte little-endian parameter word (bits 0-3 order - 1,
// bits 4-11 memory in MiB - 1, bits 12-15 the variant letter - 'A') and the range coder's output.
// Every call has its own model, so calls on several threads do not interfere.

uint32_t PpmParameterWord(int memoryMiB, int order);

// Returns the bytes written, header included; 0 for an order outside 2 to 16 or memory outside 1
// to 256 MiB, when the model memory cannot be allocated, or when the output would not fit in
// capacity (length + length / 20 + 50 is always enough in practice).
size_t PpmCompress(const uint8_t* source, size_t length, uint8_t* target, size_t capacity,
                   int memoryMiB, int order);

// Returns the bytes decoded; 0 for a parameter word that does not name variant G, memory that
// cannot be allocated, data that is damaged or would decode to more than capacity bytes.
size_t PpmDecompress(const uint8_t* source, size_t length, uint8_t* target, size_t capacity);

}  // namespace packages
