/*
 * Turns a pugixml tree into indented text in UTF-8 or Latin-1, and such bytes back into a tree.
 * Writing walks the elements recursively and appends to one string; attribute values and texts are
 * decoded to code points on the way, so that escaping is decided character by character for the
 * target encoding. Loading settles the encoding from the declaration first, converts the bytes to
 * UTF-8 and only then parses.
 */
#include "persist/readable_xml.h"

#include <cctype>

#include "persist/persist_error.h"
#include "platform/cp1252.h"

namespace persist::readable_xml {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kLatin1Name = "ISO-8859-1";

// The characters of XML 1.0. The others, such as most control characters and the surrogates, may
// not even stand as numeric references, so ForEachChar leaves them out instead of escaping them.
bool IsXmlChar(char32_t cp) {
  return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
         (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// For Latin-1, 0x80 to 0x9F count as not encodable, because Load reads such a file as
// Windows-1252, where those bytes mean other characters. The euro sign, U+20AC, is above 0xFF and
// is written as the reference to 8364.
bool Encodable(char32_t cp, TEncoding encoding) {
  return encoding == TEncoding::Utf8 || cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF);
}

// Calls emit(cp) for each character of UTF-8 text; a byte that is not UTF-8 counts as its
// Windows-1252 character.
template <typename Emit>
void ForEachChar(std::string_view text, Emit emit) {
  for (size_t pos = 0; pos < text.size();) {
    char32_t cp = 0;
    const size_t length = platform::DecodeUtf8At(text, pos, cp);
    if (length == 0) cp = platform::Cp1252CodePoint(static_cast<unsigned char>(text[pos]));
    // At least one byte is consumed in each round, so broken UTF-8 cannot stall the loop.
    pos += length == 0 ? 1 : length;
    if (IsXmlChar(cp)) emit(cp);
  }
}

class TLayoutWriter {
 public:
  explicit TLayoutWriter(TEncoding encoding) : FEncoding(encoding) {}

  std::string Document(const pugi::xml_document& document) {
    FOut = std::string("<?xml version=\"1.0\" encoding=\"") + EncodingName(FEncoding) + "\"?>" +
           kLineEnd;
    // Only elements are written at the top level; a comment or declaration node in the tree is
    // passed over, as the declaration has been written above.
    for (pugi::xml_node child : document.children())
      if (child.type() == pugi::node_element) Element(child, 0);
    return std::move(FOut);
  }

 private:
  // For Latin-1 the caller must have checked Encodable first, since the cast keeps just the low
  // byte.
  void Char(char32_t cp) {
    if (FEncoding == TEncoding::Utf8)
      platform::AppendUtf8(FOut, cp);
    else
      FOut.push_back(static_cast<char>(cp));
  }

  void Reference(char32_t cp) { FOut += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";"; }

  void Escaped(std::string_view text) {
    ForEachChar(text, [this](char32_t cp) {
      switch (cp) {
        case '&':
          FOut += "&amp;";
          break;
        case '<':
          FOut += "&lt;";
          break;
        case '>':
          FOut += "&gt;";
          break;
        case '"':
          FOut += "&quot;";
          break;
        // An XML parser may turn raw tabs and line ends in an attribute into spaces and CR LF in
        // text into LF; as references they come back unchanged.
        case '\t':
        case '\n':
        case '\r':
          Reference(cp);
          break;
        default:
          Encodable(cp, FEncoding) ? Char(cp) : Reference(cp);
      }
    });
  }

  // A character the encoding lacks, or the ">" of "]]>", closes the section and opens another.
  void Cdata(std::string_view text) {
    FOut += "<![CDATA[";
    size_t closingBrackets = 0;
    ForEachChar(text, [&](char32_t cp) {
      // The two brackets stay in the old section and the ">" begins the new one, so the joined
      // text is the same. Counting with ">= 2" also catches a longer run, as in "]]]>".
      if (cp == '>' && closingBrackets >= 2) FOut += "]]><![CDATA[";
      if (Encodable(cp, FEncoding)) {
        Char(cp);
      } else {
        // References are not recognised inside CDATA, so this one has to stand between two
        // sections. A reader then finds the value spread over several sibling nodes.
        FOut += "]]>";
        Reference(cp);
        FOut += "<![CDATA[";
      }
      closingBrackets = cp == ']' ? closingBrackets + 1 : 0;
    });
    FOut += "]]>";
  }

  void Text(pugi::xml_node node) {
    if (node.type() == pugi::node_cdata)
      Cdata(node.value());
    else
      Escaped(node.value());
  }

  static bool HoldsElements(pugi::xml_node node) {
    for (pugi::xml_node child : node.children())
      if (child.type() == pugi::node_element) return true;
    return false;
  }

  void Element(pugi::xml_node node, int depth) {
    const std::string indent(2 * static_cast<size_t>(depth), ' ');
    FOut += indent + "<" + node.name();
    for (pugi::xml_attribute attribute : node.attributes()) {
      FOut += std::string(" ") + attribute.name() + "=\"";
      Escaped(attribute.value());
      FOut += "\"";
    }
    if (!node.first_child()) {
      FOut += std::string("/>") + kLineEnd;
      return;
    }
    FOut += ">";
    // An element without child elements keeps its text on the line of its tags, because a line end
    // or indent added there would become part of the value.
    if (HoldsElements(node)) {
      FOut += kLineEnd;
      for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
          Element(child, depth + 1);
        } else {
          FOut += indent + "  ";
          Text(child);
          FOut += kLineEnd;
        }
      }
      FOut += indent;
    } else {
      for (pugi::xml_node child : node.children()) Text(child);
    }
    FOut += std::string("</") + node.name() + ">" + kLineEnd;
  }

  TEncoding FEncoding;
  std::string FOut;
};

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter: a negative char, as bytes above 0x7F can be, is not a valid argument for
  // std::tolower.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The encoding named by the declaration at the start of the bytes, if any.
std::string_view DeclaredEncoding(std::string_view bytes) {
  // The declaration must be the very first bytes. After a byte order mark or white space nothing
  // is found, and Load goes on as for UTF-8.
  if (bytes.substr(0, 5) != "<?xml") return {};
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return {};
  const size_t quote = declaration.find_first_of("\"'", key);
  if (quote == std::string_view::npos) return {};
  // The closing quote must be the same character as the opening one, single or double.
  const size_t end = declaration.find(declaration[quote], quote + 1);
  if (end == std::string_view::npos) return {};
  return declaration.substr(quote + 1, end - quote - 1);
}

}  // namespace

const char* EncodingName(TEncoding encoding) {
  return encoding == TEncoding::Latin1 ? kLatin1Name : "UTF-8";
}

std::string Write(const pugi::xml_document& document, TEncoding encoding) {
  return TLayoutWriter(encoding).Document(document);
}

TEncoding Load(pugi::xml_document& document, std::string_view bytes) {
  const TEncoding encoding =
      EqualNoCase(DeclaredEncoding(bytes), kLatin1Name) ? TEncoding::Latin1 : TEncoding::Utf8;
  const std::string text = encoding == TEncoding::Latin1 ? platform::Cp1252ToUtf8(bytes)
                                                         : platform::DecodeStoredText(bytes);
  // The text is UTF-8 by now, whatever its declaration still says, so pugixml is told the
  // encoding. It parses a copy of the buffer, so the text may go when Load returns.
  const pugi::xml_parse_result result = document.load_buffer(
      text.data(), text.size(), pugi::parse_cdata | pugi::parse_escapes, pugi::encoding_utf8);
  // The offset counts in the converted text, so in a Latin-1 file it can lie beyond the matching
  // place on disk.
  if (!result)
    throw EPersistError(std::string(result.description()) + " (offset " +
                        std::to_string(result.offset) + ")");
  return encoding;
}

}  // namespace persist::readable_xml
