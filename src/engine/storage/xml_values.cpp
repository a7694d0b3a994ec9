/*
 * Stores typed settings as child elements of an XML node and turns whole documents into bytes and
 * back. The readers fetch text through ValueText and parse it, with a fallback for an absent
 * element. The writers format a value and hand it to SetValue together with whether it equals the
 * default, so reader and writer must be given the same default, or an omitted value comes back
 * changed.
 */
#include "engine/storage/xml_values.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/cp1252.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace engine {

namespace {

// The text of the named child; nothing (false) when it is absent.
bool ValueText(pugi::xml_node parent, std::string_view name, std::string& text) {
  const pugi::xml_node node = FindNode(parent, name);
  if (!node) return false;
  // An element without text counts as present and gives an empty string, so ReadString returns
  // that and not the fallback.
  text = node.text().get();
  return true;
}

void SetValue(pugi::xml_node parent, std::string_view name, const std::string& text,
              bool isDefault) {
  pugi::xml_node node = FindNode(parent, name);
  // Removing the element, not just skipping the write, keeps an earlier value from being read back
  // once the setting returns to its default.
  if (isDefault) {
    if (node) parent.remove_child(node);
    return;
  }
  if (!node) node = AddNode(parent, name);
  node.text().set(text.c_str());
}

std::string HexText(uint32_t value, int digits) {
  // The width is a minimum: 511 with 2 digits gives $1FF. The buffer has room for 14 digits after
  // the dollar sign.
  char buf[16];
  std::snprintf(buf, sizeof buf, "$%0*X", digits, value);
  return buf;
}

// UTF-8 as it stands; every byte that does not start a valid sequence is a Windows-1252 character.
std::string Utf8WithCp1252Fallback(std::string_view bytes) {
  if (platform::IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const size_t length = platform::DecodeUtf8At(bytes, i, cp);
    if (length > 0) {
      out.append(bytes.substr(i, length));
      i += length;
    } else {
      // A lone byte E9 becomes the two bytes C3 A9, and the scan resumes at the very next byte, so
      // valid sequences after it are kept as they are.
      platform::AppendUtf8(out, platform::Cp1252CodePoint(static_cast<unsigned char>(bytes[i])));
      ++i;
    }
  }
  return out;
}

}  // namespace

pugi::xml_node FindNode(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && platform::SameNameNoCase(child.name(), name))
      return child;
  return {};
}

pugi::xml_node AddNode(pugi::xml_node parent, std::string_view name) {
  return parent.append_child(std::string(name).c_str());
}

std::string ReadString(pugi::xml_node parent, std::string_view name, const std::string& fallback) {
  std::string text;
  return ValueText(parent, name, text) ? text : fallback;
}

bool ReadBool(pugi::xml_node parent, std::string_view name, bool fallback) {
  std::string text;
  if (!ValueText(parent, name, text)) return fallback;
  if (platform::SameNameNoCase(text, "True")) return true;
  if (platform::SameNameNoCase(text, "False")) return false;
  // Other texts, such as 1 or yes, count as not set.
  return fallback;
}

double ReadFloat(pugi::xml_node parent, std::string_view name, double fallback) {
  std::string text;
  return ValueText(parent, name, text) ? platform::ParseFloatDef(text, fallback) : fallback;
}

double ReadFiniteFloat(pugi::xml_node parent, std::string_view name, double fallback) {
  const double value = ReadFloat(parent, name, fallback);
  return std::isfinite(value) ? value : fallback;
}

int32_t ReadInteger(pugi::xml_node parent, std::string_view name, int32_t fallback) {
  std::string text;
  return ValueText(parent, name, text) ? platform::ParseIntDef(text, fallback) : fallback;
}

uint32_t ReadColor(pugi::xml_node parent, std::string_view name, uint32_t fallback) {
  // The casts keep all 32 bits: a fallback of $FF000000 passes through as a negative integer and
  // comes back the same.
  return static_cast<uint32_t>(ReadInteger(parent, name, static_cast<int32_t>(fallback)));
}

void WriteString(pugi::xml_node parent, std::string_view name, const std::string& value,
                 const std::string& fallback) {
  SetValue(parent, name, value, value == fallback);
}

void WriteBool(pugi::xml_node parent, std::string_view name, bool value, bool fallback) {
  SetValue(parent, name, value ? "True" : "False", value == fallback);
}

void WriteFloat(pugi::xml_node parent, std::string_view name, double value, double fallback) {
  // Compares the numbers and not their rounded text, so 1.0000001 is still written when the
  // default is 1; NaN equals nothing, itself included, and is never left out.
  SetValue(parent, name, platform::FloatToXmlText(value), value == fallback);
}

void WriteInteger(pugi::xml_node parent, std::string_view name, int32_t value, int32_t fallback) {
  SetValue(parent, name, std::to_string(value), value == fallback);
}

void WriteHex(pugi::xml_node parent, std::string_view name, uint32_t value, int digits,
              uint32_t fallback) {
  SetValue(parent, name, HexText(value, digits), value == fallback);
}

void WriteColor(pugi::xml_node parent, std::string_view name, uint32_t value, uint32_t fallback) {
  WriteHex(parent, name, value, 8, fallback);
}

std::string SaveXmlToString(const pugi::xml_document& document) {
  std::ostringstream out;
  document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
  return out.str();
}

void LoadXmlFromString(pugi::xml_document& document, std::string_view bytes) {
  const std::string text = Utf8WithCp1252Fallback(bytes);
  // Texts keep their line breaks as written: a memo's CR LF counts in its saved span positions.
  const unsigned options = pugi::parse_default & ~pugi::parse_eol;
  const pugi::xml_parse_result result =
      document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
  // The offset in the message counts in the converted text, which is longer than the input once a
  // byte was replaced.
  if (!result)
    throw EXmlError(std::string("XML parse error: ") + result.description() + " at offset " +
                    std::to_string(result.offset));
}

}  // namespace engine
