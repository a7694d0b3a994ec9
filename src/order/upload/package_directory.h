#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace order {

// The six texts of the compiled package's trailer, in their order there.
struct TPackageTexts {
  std::string DistributorId;
  std::string OrderNumber;
  std::string ClientId;  // decimal
  std::string ProductId;
  std::string EditionId;
  std::string ProductCode;
};

// The tail of a compiled package (".nvb3"): one 60-byte record per file (size signed 64-bit,
// name char[26], folder char[26]), then the 86-byte trailer (count signed 64-bit, six char[11]
// texts, header size signed 64-bit = 60 x count + 82, and the 4-byte CRC register the writer
// appends). Integers are little-endian; texts are Windows-1252, cut to their field and filled
// up with zero bytes, so a text of 11 characters or more has no terminating zero.
class TPackageDirectory {
 public:
  static constexpr size_t kRecordBytes = 60;
  static constexpr size_t kNameBytes = 26;
  static constexpr size_t kTextBytes = 11;
  static constexpr size_t kTrailerBytes = 86;
  static constexpr size_t kCrcBytes = 4;

  // Raises platform::ECp1252Error for a name that Windows-1252 cannot hold.
  void Add(int64_t size, std::string_view name, std::string_view folder);
  int64_t Count() const { return FCount; }
  // The records and the trailer up to and including its header size (the CRC follows).
  std::string Bytes(const TPackageTexts& texts) const;

 private:
  std::string FRecords;
  int64_t FCount = 0;
};

}  // namespace order
