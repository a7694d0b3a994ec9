/*
 * Turns lists of fields into journal text and back by way of TJournalValue, and converts single
 * flags, colours and floats. The escaping is left to that class, so callers pass and receive plain
 * fields.
 */
#include "album/document/journal_fields.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "album/document/album_error.h"
#include "album/document/journal_value.h"
#include "album/effects/fx_value_text.h"
#include "platform/number_text.h"

namespace album {

std::string JoinJournalFields(const std::vector<std::string>& fields) {
  TJournalValue value;
  for (const std::string& field : fields) value.Add(field);
  return value.Text();
}

// The count is a minimum: further fields are accepted and returned as well.
std::vector<std::string> SplitJournalFields(const std::string& value, size_t count) {
  const TJournalValue fields(value);
  if (fields.Count() < count)
    throw EAlbumError("Journal value with " + std::to_string(fields.Count()) + " fields, " +
                      std::to_string(count) + " expected: " + value);
  return fields.Fields();
}

// Names of different length are never equal. The bytes are taken as unsigned char because
// std::tolower is undefined for negative values other than EOF.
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
  // "-16777216" and "4278190080" both give 0xFF000000.
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use, so the end is checked too: "12x" is
  // refused, and so is an empty text.
  if (error != std::errc() || end != text.data() + text.size())
    throw EAlbumError("'" + text + "' is not a valid colour");
  return static_cast<uint32_t>(number);
}

std::string JournalFloat(float value) { return platform::FloatToText(value); }

float JournalFloatValue(const std::string& text) { return ParseFXValue<float>(text); }

}  // namespace album
