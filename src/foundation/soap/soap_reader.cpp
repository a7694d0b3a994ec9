/*
 * Finds the child elements that hold a record's fields and turns their text into typed values. The
 * reader's call operator asks Find for an element, skips it if IsNil says so, and passes it to the
 * ReadValue overload of the field's type. Numbers, Booleans and decimals are trimmed first and
 * read empty text as zero or false; other malformed text ends in Invalid, which throws. Strings
 * are taken untrimmed.
 */
#include "foundation/soap/soap_reader.h"

#include <charconv>
#include <limits>

#include "foundation/soap/soap_errors.h"
#include "platform/base64.h"

namespace foundation {
namespace {

// The view points into the XML document, so it is valid only while that document lives unchanged.
std::string_view Trimmed(pugi::xml_node node) {
  std::string_view text = node.text().get();
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

[[noreturn]] void Invalid(pugi::xml_node node, std::string_view text, const char* kind) {
  throw ESoapParseError("The element " + std::string(TSoapReader::LocalName(node)) + " holds \"" +
                        std::string(text) + "\", which is not " + kind + ".");
}

template <class T>
T ParseInteger(pugi::xml_node node) {
  const std::string_view text = Trimmed(node);
  if (text.empty()) return 0;
  // std::from_chars does not accept a leading plus sign, so it is removed first.
  const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
  T value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Rejects overflow (70000 for an int16_t), trailing characters ("12a" stops at the "a") and a
  // lone "+".
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    Invalid(node, text, "an integer");
  return value;
}

// Accepts one optional sign, at most one point and at least one digit: "-.5" and "5." pass, "."
// and "1e3" do not.
bool IsDecimal(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  bool digits = false;
  bool point = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

}  // namespace

std::string_view TSoapReader::LocalName(pugi::xml_node node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node TSoapReader::Find(std::string_view name) const {
  if (FInOrder) {
    while (FCursor && FCursor.type() != pugi::node_element) FCursor = FCursor.next_sibling();
    // The cursor moves only on a match, so an absent field costs a search but does not lose the
    // place.
    if (FCursor && LocalName(FCursor) == name) {
      const pugi::xml_node found = FCursor;
      FCursor = FCursor.next_sibling();
      return found;
    }
  }
  // With children a, b, c, reading a and then c finds the cursor at b, so c is searched for. That
  // skips b, and from then on every field is searched from the first child.
  const pugi::xml_node found = ChildByLocalName(FParent, name);
  // A missing field leaves the order intact; one found elsewhere ends it.
  if (found) FInOrder = false;
  return found;
}

pugi::xml_node TSoapReader::ChildByLocalName(pugi::xml_node parent, std::string_view name) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element && LocalName(child) == name) return child;
  }
  return {};
}

bool TSoapReader::IsNil(pugi::xml_node node) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    const std::string_view name = attribute.name();
    // Any prefix is accepted; the namespace behind it is not looked up.
    if ((name == "nil" || name.ends_with(":nil")) && std::string_view(attribute.value()) == "true")
      return true;
  }
  return false;
}

void TSoapReader::ReadValue(pugi::xml_node node, int32_t& value) {
  value = ParseInteger<int32_t>(node);
}

void TSoapReader::ReadValue(pugi::xml_node node, int64_t& value) {
  value = ParseInteger<int64_t>(node);
}

void TSoapReader::ReadValue(pugi::xml_node node, int16_t& value) {
  value = ParseInteger<int16_t>(node);
}

void TSoapReader::ReadValue(pugi::xml_node node, bool& value) {
  const std::string_view text = Trimmed(node);
  // The comparison is case-sensitive, so "TRUE" raises an error.
  if (text == "true" || text == "1") {
    value = true;
  } else if (text == "false" || text == "0" || text.empty()) {
    value = false;
  } else {
    Invalid(node, text, "a Boolean");
  }
}

void TSoapReader::ReadValue(pugi::xml_node node, TSoapDecimal& value) {
  const std::string_view text = Trimmed(node);
  if (text.empty()) {
    value.Value = "0";
    return;
  }
  if (!IsDecimal(text)) Invalid(node, text, "a decimal");
  // Kept as text, so "1.50" keeps its last zero and nothing is rounded.
  value.Value = std::string(text);
}

void TSoapReader::ReadValue(pugi::xml_node node, std::string& value) { value = node.text().get(); }

void TSoapReader::ReadValue(pugi::xml_node node, TSoapBytes& value) {
  value.Data = platform::Base64Decode(node.text().get());
}

}  // namespace foundation
