#include "packages/container/page_record.h"

#include <cstring>

#include "packages/container/crc16.h"
#include "packages/container/le_bytes.h"

namespace packages {

void TPageRecord::EncodeHeader(uint8_t* header) const {
  std::memset(header, 0, kHeaderSize);
  PutLE<int32_t>(header, NextPage);
  PutLE<uint32_t>(header + 4, CheckValue);
  header[8] = PageType;
  header[9] = Cipher;
  header[10] = CheckKind;
}

void TPageRecord::DecodeHeader(const uint8_t* header) {
  NextPage = GetLE<int32_t>(header);
  CheckValue = GetLE<uint32_t>(header + 4);
  PageType = header[8];
  Cipher = header[9];
  CheckKind = header[10];
}

uint32_t PageCheckValue(uint8_t kind, const uint8_t* data, size_t length) {
  if (kind == ckCrc16) return Crc16Arc(data, length);
  if (kind != ckXor) return 0;
  // Eight words at a time in four lanes: the XOR of 64-bit words folds to the XOR of their
  // 32-bit halves, and independent lanes keep the loop off one dependency chain.
  uint64_t lane[4] = {0, 0, 0, 0};
  size_t i = 0;
  for (; i + 32 <= length; i += 32)
    for (size_t k = 0; k < 4; ++k) lane[k] ^= GetLE<uint64_t>(data + i + 8 * k);
  uint64_t wide = lane[0] ^ lane[1] ^ lane[2] ^ lane[3];
  for (; i + 8 <= length; i += 8) wide ^= GetLE<uint64_t>(data + i);
  auto value = static_cast<uint32_t>(wide ^ (wide >> 32));
  if (i + 4 <= length) value ^= GetLE<uint32_t>(data + i);
  return value;
}

bool PageCheckPasses(uint8_t kind, uint32_t stored, const uint8_t* data, size_t length) {
  if (kind != ckXor && kind != ckCrc16) return true;
  return PageCheckValue(kind, data, length) == stored;
}

}  // namespace packages
