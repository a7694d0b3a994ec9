/*
 * Holds a journal value as a list of unescaped fields. The constructor splits text at "@" and
 * unescapes each piece, the Add methods append to the list, and Text escapes and joins it again.
 * The typed getters convert only when asked, so a malformed field raises at that point and not on
 * construction.
 */
#include "album/document/journal_value.h"

#include <cstdint>

#include "platform/name_case.h"
#include "platform/number_text.h"

namespace album {
namespace {

// The "%" has to be escaped as well, or a field that really holds "%40" would come back as "@".
// The field "a%40@" is written "a%2540%40".
std::string Escaped(const std::string& field) {
  std::string text;
  for (char c : field) {
    if (c == '%')
      text += "%25";
    else if (c == '@')
      text += "%40";
    else
      text += c;
  }
  return text;
}

// A single pass, so that "%2540" becomes "%40" and is not decoded a second time. A "%" that starts
// neither code is kept as it is.
std::string Unescaped(const std::string& text) {
  std::string field;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "%25") == 0) {
      field += '%';
      i += 2;
    } else if (text.compare(i, 3, "%40") == 0) {
      field += '@';
      i += 2;
    } else {
      field += text[i];
    }
  }
  return field;
}

}  // namespace

// Splitting comes before unescaping, so an "@" inside a field cannot divide it. There is one field
// more than there are separators: "a@@b" gives three, and an empty text gives one empty field.
TJournalValue::TJournalValue(const std::string& text) {
  size_t start = 0;
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', start)) {
    FFields.push_back(Unescaped(text.substr(start, at - start)));
    start = at + 1;
  }
  FFields.push_back(Unescaped(text.substr(start)));
}

TJournalValue& TJournalValue::Add(const std::string& field) {
  FFields.push_back(field);
  return *this;
}

TJournalValue& TJournalValue::AddBool(bool value) { return Add(BoolText(value)); }
TJournalValue& TJournalValue::AddInt(int value) { return Add(std::to_string(value)); }
TJournalValue& TJournalValue::AddFloat(double value) { return Add(platform::FloatToText(value)); }

std::string TJournalValue::Text() const {
  std::string text;
  for (size_t i = 0; i < FFields.size(); ++i) text += (i ? "@" : "") + Escaped(FFields[i]);
  return text;
}

// The empty string is static so that the returned reference stays valid.
const std::string& TJournalValue::Field(size_t index) const {
  static const std::string kNone;
  return index < FFields.size() ? FFields[index] : kNone;
}

// The class library's text-to-Boolean: a number (non-zero is true) or "True" / "False".
bool TJournalValue::Bool(size_t index) const {
  // The number is tried first, so "-1" and "5" are both true.
  const std::string& text = Field(index);
  int32_t number = 0;
  if (platform::TryParseInt(text, number)) return number != 0;
  if (platform::SameNameNoCase(text, "True")) return true;
  if (platform::SameNameNoCase(text, "False")) return false;
  throw platform::EConvertError("'" + text + "' is not a valid boolean value");
}

int TJournalValue::Int(size_t index) const { return platform::ParseInt(Field(index)); }
double TJournalValue::Float(size_t index) const { return platform::ParseFloat(Field(index)); }

}  // namespace album
