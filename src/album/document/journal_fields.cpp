#include "album/document/journal_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "album/document/album_error.h"
#include "album/effects/fx_value_text.h"
#include "platform/number_text.h"

namespace album {

std::string JoinJournalFields(const std::vector<std::string>& fields) {
  std::string value;
  for (size_t i = 0; i < fields.size(); ++i) value += (i > 0 ? "@" : "") + fields[i];
  return value;
}

std::vector<std::string> SplitJournalFields(const std::string& value, size_t count) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at = value.find('@'); at != std::string::npos; at = value.find('@', start)) {
    fields.push_back(value.substr(start, at - start));
    start = at + 1;
  }
  fields.push_back(value.substr(start));
  if (fields.size() < count)
    throw EAlbumError("Journal value with " + std::to_string(fields.size()) + " fields, " +
                      std::to_string(count) + " expected: " + value);
  return fields;
}

bool SameJournalKey(const std::string& name, const std::string& key) {
  return std::ranges::equal(name, key, [](unsigned char a, unsigned char b) {
    return std::tolower(a) == std::tolower(b);
  });
}

std::string JournalFlag(bool value) { return value ? "-1" : "0"; }

bool JournalFlagValue(const std::string& text) { return ParseFXValue<bool>(text); }

std::string JournalColor(uint32_t color) { return std::to_string(color); }

// Read as a 64-bit integer and used as its low 32 bits, so that a signed form reads too.
uint32_t JournalColorValue(const std::string& text) {
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size())
    throw EAlbumError("'" + text + "' is not a valid colour");
  return static_cast<uint32_t>(number);
}

std::string JournalFloat(float value) { return platform::FloatToText(value); }

float JournalFloatValue(const std::string& text) { return ParseFXValue<float>(text); }

}  // namespace album
