#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packagestest {

// Builds tail-directory archives byte by byte from the record and trailer layout, independent of
// the reader: data, 60-byte records, then the count, six 11-byte texts (in file order), the
// header size and, in the compiled layout, 4 more bytes.
struct TestArchiveEntry {
  std::string Name;
  std::string Path;
  std::string Data;
};

inline void AppendInt64(std::string& out, int64_t value) {
  for (int i = 0; i < 8; ++i)
    out.push_back(static_cast<char>((static_cast<uint64_t>(value) >> (8 * i)) & 0xFF));
}

inline void AppendField(std::string& out, const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, '\0');
  out += field;
}

inline std::string BuildArchive(const std::vector<TestArchiveEntry>& entries, bool compiled,
                                const std::vector<std::string>& texts = {},
                                int64_t headerSizeOverride = INT64_MIN) {
  std::string out;
  for (const TestArchiveEntry& entry : entries) out += entry.Data;
  for (const TestArchiveEntry& entry : entries) {
    AppendInt64(out, static_cast<int64_t>(entry.Data.size()));
    AppendField(out, entry.Name, 26);
    AppendField(out, entry.Path, 26);
  }
  AppendInt64(out, static_cast<int64_t>(entries.size()));
  for (size_t i = 0; i < 6; ++i) AppendField(out, i < texts.size() ? texts[i] : "", 11);
  AppendInt64(out, headerSizeOverride != INT64_MIN
                       ? headerSizeOverride
                       : 60 * static_cast<int64_t>(entries.size()) + 82);
  if (compiled) out += std::string("\x12\x34\x56\x78", 4);
  return out;
}

}  // namespace packagestest
