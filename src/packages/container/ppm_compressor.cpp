/*
 * Codes a block in one call with the context model and the range coder. The parameter word in
 * front lets the decoder start an identical model, and an end mark after the last byte tells it
 * where to stop, so no length is stored. Both directions report failure as 0, which is also what
 * an empty block decodes to.
 */
#include "packages/container/ppm_compressor.h"

#include <memory>

#include "packages/container/ppm_model.h"

namespace packages {

namespace {

constexpr uint32_t kVariantG = 'G' - 'A';
constexpr size_t kWordSize = 4;

}  // namespace

// 16 MiB and order 8 give 7 | 15 << 4 | 6 << 12 = 0x60F7.
uint32_t PpmParameterWord(int memoryMiB, int order) {
  return static_cast<uint32_t>(order - 1) | static_cast<uint32_t>(memoryMiB - 1) << 4 |
         kVariantG << 12;
}

size_t PpmCompress(const uint8_t* source, size_t length, uint8_t* target, size_t capacity,
                   int memoryMiB, int order) {
  if (capacity < kWordSize || memoryMiB < 1 || memoryMiB > 256) return 0;
  uint32_t word = PpmParameterWord(memoryMiB, order);
  for (size_t i = 0; i < kWordSize; ++i) target[i] = static_cast<uint8_t>(word >> (8 * i));
  auto model = std::make_unique<TPpmModel>();
  if (!model->Start(static_cast<uint32_t>(memoryMiB) << 20, order)) return 0;
  TPpmRangeEncoder coder(target + kWordSize, capacity - kWordSize);
  for (size_t i = 0; i < length && !coder.Overflowed(); ++i) model->EncodeSymbol(coder, source[i]);
  model->EncodeSymbol(coder, TPpmModel::kEndMark);
  coder.Flush();
  return coder.Overflowed() ? 0 : kWordSize + coder.Written();
}

size_t PpmDecompress(const uint8_t* source, size_t length, uint8_t* target, size_t capacity) {
  if (length < kWordSize) return 0;
  uint32_t word = 0;
  for (size_t i = 0; i < kWordSize; ++i) word |= static_cast<uint32_t>(source[i]) << (8 * i);
  // Bits 16 to 31 must be zero as well, since the whole rest of the word is compared.
  if ((word >> 12) != kVariantG) return 0;
  int order = static_cast<int>(word & 0xF) + 1;
  int memoryMiB = static_cast<int>((word >> 4) & 0xFF) + 1;
  auto model = std::make_unique<TPpmModel>();
  if (!model->Start(static_cast<uint32_t>(memoryMiB) << 20, order)) return 0;
  TPpmRangeDecoder coder(source + kWordSize, length - kWordSize);
  size_t count = 0;
  for (;;) {
    int symbol = model->DecodeSymbol(coder);
    if (coder.Overrun() > 0 || symbol == TPpmModel::kCorrupt) return 0;
    if (symbol == TPpmModel::kEndMark) return count;
    // Tested after the end mark, so a block of exactly capacity bytes still decodes.
    if (count == capacity) return 0;
    target[count++] = static_cast<uint8_t>(symbol);
  }
}

}  // namespace packages
