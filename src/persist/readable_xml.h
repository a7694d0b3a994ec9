#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

// The album definition's XML on disk: read with pugixml, taking only CDATA sections and escapes
// (its other defaults would change line ends and white space inside attributes), and written in
// the readable layout (CR LF, two spaces per level) by our own writer.
namespace persist::readable_xml {

enum class TEncoding { Utf8, Latin1 };

// "UTF-8" or "ISO-8859-1".
const char* EncodingName(TEncoding encoding);

// The tree as the file's bytes, with its declaration. Characters that XML cannot hold are dropped;
// characters the encoding cannot hold become numeric character references; a CDATA text holding
// "]]>" is split over two sections.
std::string Write(const pugi::xml_document& document, TEncoding encoding);

// Parses the bytes and returns the encoding the file declares. A file declaring "ISO-8859-1" is
// read as Windows-1252; any other as UTF-8, or as Windows-1252 when its bytes are not UTF-8. Raises
// EPersistError with the parser's message for text that is not XML.
TEncoding Load(pugi::xml_document& document, std::string_view bytes);

}  // namespace persist::readable_xml
