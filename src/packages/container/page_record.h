#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace packages {

enum TPageType : uint8_t {
  ptDirectory = 1,
  ptGAM = 2,
  ptSGAM = 3,
  ptPFS = 4,
  ptFilePageMap = 5,
  ptFileData = 6,
};

enum TPageCipher : uint8_t { pcNone = 0, pcRijndael = 1 };
enum TCheckKind : uint8_t { ckXor = 0, ckCrc16 = 1 };

// The 32-byte header in front of every page after page 0, and the page's data buffer.
struct TPageRecord {
  static constexpr int kHeaderSize = 32;

  int32_t NextPage = -1;
  uint32_t CheckValue = 0;
  uint8_t PageType = 0;
  uint8_t Cipher = pcNone;
  uint8_t CheckKind = ckXor;
  std::vector<uint8_t> Data;

  void EncodeHeader(uint8_t* header) const;
  void DecodeHeader(const uint8_t* header);
};

// The check value of stored page data by its kind; an unknown kind gives 0.
uint32_t PageCheckValue(uint8_t kind, const uint8_t* data, size_t length);
// True when the stored value matches; an unknown kind always passes.
bool PageCheckPasses(uint8_t kind, uint32_t stored, const uint8_t* data, size_t length);

}  // namespace packages
