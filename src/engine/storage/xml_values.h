#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// An XML document that cannot be read, or an XML node that is missing where one is required.
class EXmlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The engine's XML conventions: every value is a child element whose text is the value, looked up
// without regard to letter case; a value equal to its default is not written and the default is
// supplied for an absent element. Booleans are "True"/"False", floats have a point and at most six
// significant digits whatever the locale, colours are "$" and eight hexadecimal digits.

// The first child element of that name, compared without case; an empty node when there is none.
pugi::xml_node FindNode(pugi::xml_node parent, std::string_view name);
// A new child element at the end.
pugi::xml_node AddNode(pugi::xml_node parent, std::string_view name);

std::string ReadString(pugi::xml_node parent, std::string_view name, const std::string& fallback);
bool ReadBool(pugi::xml_node parent, std::string_view name, bool fallback);
double ReadFloat(pugi::xml_node parent, std::string_view name, double fallback);
// ReadFloat, with fallback also for a value that is not finite (NaN or infinite).
double ReadFiniteFloat(pugi::xml_node parent, std::string_view name, double fallback);
// Decimal, or hexadecimal after "$".
int32_t ReadInteger(pugi::xml_node parent, std::string_view name, int32_t fallback);
uint32_t ReadColor(pugi::xml_node parent, std::string_view name, uint32_t fallback);

// Each writer sets the element's text, creating it when missing, or removes the element when the
// value equals the default.
void WriteString(pugi::xml_node parent, std::string_view name, const std::string& value,
                 const std::string& fallback = {});
void WriteBool(pugi::xml_node parent, std::string_view name, bool value, bool fallback);
void WriteFloat(pugi::xml_node parent, std::string_view name, double value, double fallback);
void WriteInteger(pugi::xml_node parent, std::string_view name, int32_t value, int32_t fallback);
// "$" and `digits` upper-case hexadecimal digits ("$80" for 128 with 2 digits).
void WriteHex(pugi::xml_node parent, std::string_view name, uint32_t value, int digits,
              uint32_t fallback);
void WriteColor(pugi::xml_node parent, std::string_view name, uint32_t value, uint32_t fallback);

// The document as UTF-8 text.
std::string SaveXmlToString(const pugi::xml_document& document);
// Reads UTF-8 XML; byte runs that are not valid UTF-8 are taken as Windows-1252. Raises EXmlError
// with the parser's message for text that is not XML.
void LoadXmlFromString(pugi::xml_document& document, std::string_view bytes);

}  // namespace engine
