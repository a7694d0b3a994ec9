#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace album {

// The fields of a page or background journal value, joined by "@" with the escaping of
// TJournalValue, so that a file name holding "@" stays one field.
std::string JoinJournalFields(const std::vector<std::string>& fields);
// Raises EAlbumError when the value holds fewer than count fields.
std::vector<std::string> SplitJournalFields(const std::string& value, size_t count);

// Journal keys are compared without regard to case.
bool SameJournalKey(const std::string& name, const std::string& key);

// Field forms: flags "-1" and "0" (read also as "True"/"False"), colours the unsigned decimal of
// their 32 bits, millimetres in the general float form.
std::string JournalFlag(bool value);
bool JournalFlagValue(const std::string& text);
std::string JournalColor(uint32_t color);
uint32_t JournalColorValue(const std::string& text);
std::string JournalFloat(float value);
float JournalFloatValue(const std::string& text);

}  // namespace album
