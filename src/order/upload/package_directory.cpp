/*
 * Collects one fixed-width record per added file and, on request, returns them followed by the
 * trailer fields.
 */
#include "order/upload/package_directory.h"

#include "platform/cp1252.h"

namespace order {
namespace {

void AppendInt64(std::string& out, int64_t value) {
  const auto bits = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

void AppendField(std::string& out, std::string_view text, size_t width) {
  std::string bytes = platform::Utf8ToCp1252(text);
  // Resized after the conversion, so the width counts Windows-1252 bytes: "ab" in 11 bytes gets
  // nine zeros.
  bytes.resize(width, '\0');
  out += bytes;
}

}  // namespace

void TPackageDirectory::Add(int64_t size, std::string_view name, std::string_view folder) {
  std::string record;
  AppendInt64(record, size);
  AppendField(record, name, kNameBytes);
  AppendField(record, folder, kNameBytes);
  FRecords += record;
  ++FCount;
}

std::string TPackageDirectory::Bytes(const TPackageTexts& texts) const {
  std::string bytes = FRecords;
  AppendInt64(bytes, FCount);
  for (const std::string* text : {&texts.DistributorId, &texts.OrderNumber, &texts.ClientId,
                                  &texts.ProductId, &texts.EditionId, &texts.ProductCode})
    AppendField(bytes, *text, kTextBytes);
  // The 8 is this field itself: two files give 120 + 8 + 66 = 194 bytes before it, so 202 is
  // written.
  AppendInt64(bytes, static_cast<int64_t>(bytes.size() + 8));
  return bytes;
}

}  // namespace order
