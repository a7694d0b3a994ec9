/*
 * Cuts XML text into parts, one per Scan call, by looking at the characters at the current
 * position. Scan sends anything that starts with "<" to ScanMarkup, which picks a scanner by its
 * opening characters, and the rest to ScanContent; a scanner that succeeds moves FPos past its
 * part and sets the part type. Input that cannot be scanned goes through Fail, which puts FPos at
 * the end, so the next Scan also gives false. Name and content belong to the current part and are
 * cleared by the following Scan.
 */
#include "packages/xml_pull_parser.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cp1252.h"

namespace packages {
namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// A name runs up to the first of these, so "<br/>" gives "br"; bytes of multi-byte UTF-8 letters
// are name characters.
bool IsNameChar(char c) { return !(std::strchr(" \t\r\n/>=<\"'", c) != nullptr || c == '\0'); }

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The character of "#65", "#x41", "lt", ... ; false for a reference that is none of these.
bool ReferenceText(std::string_view name, std::string& out) {
  static constexpr std::pair<std::string_view, char> kNamed[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, c] : kNamed) {
    if (name == entity) {
      out.push_back(c);
      return true;
    }
  }
  if (name.size() < 2 || name[0] != '#') return false;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  const std::string digits(name.substr(hex ? 2 : 1));
  // Eight digits at most keep strtoul within 32 bits; the range test below then rejects surrogates
  // and values that are no code point, such as "#x110000".
  if (digits.empty() || digits.size() > 8) return false;
  char* end = nullptr;
  const unsigned long code = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
  if (*end != '\0' || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return false;
  platform::AppendUtf8(out, static_cast<char32_t>(code));
  return true;
}

// Content with its references decoded; a reference that does not decode stays as written.
std::string DecodeReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t semicolon = text[i] == '&' ? text.find(';', i + 1) : std::string_view::npos;
    if (semicolon != std::string_view::npos &&
        ReferenceText(text.substr(i + 1, semicolon - i - 1), out)) {
      // Decoded text is not scanned again: "&amp;lt;" becomes "&lt;", not "<".
      i = semicolon;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

TXmlPullParser::TXmlPullParser(std::string text, bool normalize)
    : FText(std::move(text)), FNormalize(normalize) {}

bool TXmlPullParser::Fail() {
  FPos = FText.size();
  FPartType = TXmlPartType::ptNone;
  FName.clear();
  FContent.clear();
  return false;
}

bool TXmlPullParser::Scan() {
  while (FPos < FText.size()) {
    FName.clear();
    FContent.clear();
    if (FText[FPos] == '<') return ScanMarkup();
    // Content that trims to nothing has still moved FPos to the next "<" or the end, so the loop
    // goes forward.
    if (ScanContent()) return true;
  }
  return Fail();
}

bool TXmlPullParser::ScanMarkup() {
  const std::string_view rest = std::string_view(FText).substr(FPos);
  if (rest.starts_with("<?")) {
    FPos += 2;
    FName = ReadName();
    return ScanDelimited("?>", FName == "xml" ? TXmlPartType::ptXmlProlog : TXmlPartType::ptPI, 0);
  }
  // The skip passes the opening delimiter, so that in "<!-->" its dashes are not taken for the
  // close.
  if (rest.starts_with("<!--")) return ScanDelimited("-->", TXmlPartType::ptComment, 4);
  if (rest.starts_with("<![CDATA[")) return ScanDelimited("]]>", TXmlPartType::ptCData, 9);
  // Comments and CDATA also start with "<!", so this test must come after theirs.
  if (rest.starts_with("<!")) return ScanDtd();
  if (rest.starts_with("</")) return ScanEndTag();
  return ScanTag();
}

// A part that runs to `close`; a CDATA part keeps the text between the delimiters.
bool TXmlPullParser::ScanDelimited(const char* close, TXmlPartType type, size_t skip) {
  const size_t start = FPos + skip;
  const size_t end = FText.find(close, start);
  if (end == std::string::npos) return Fail();
  if (type == TXmlPartType::ptCData) FContent = FText.substr(start, end - start);
  FPos = end + std::strlen(close);
  FPartType = type;
  return true;
}

// <!DOCTYPE ...> with an optional internal subset in brackets.
bool TXmlPullParser::ScanDtd() {
  // In "<!DOCTYPE a [<!ENTITY b "x>y">]>" the first ">" is quoted and the second is at depth 1, so
  // only the last one ends the part.
  int depth = 0;
  char quote = 0;
  for (size_t i = FPos + 2; i < FText.size(); ++i) {
    const char c = FText[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == '>' && depth <= 0) {
      FPos = i + 1;
      FPartType = TXmlPartType::ptDtd;
      return true;
    }
  }
  return Fail();
}

std::string TXmlPullParser::ReadName() {
  const size_t start = FPos;
  while (FPos < FText.size() && IsNameChar(FText[FPos])) ++FPos;
  return FText.substr(start, FPos - start);
}

// <name attr="..." ...> or <name .../>; attribute values may hold ">" inside their quotes.
bool TXmlPullParser::ScanTag() {
  ++FPos;
  std::string name = ReadName();
  if (name.empty()) return Fail();
  char quote = 0;
  for (size_t i = FPos; i < FText.size(); ++i) {
    const char c = FText[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '<') {
      return Fail();
    } else if (c == '>') {
      const bool empty = FText[i - 1] == '/';
      FPos = i + 1;
      FName = std::move(name);
      FPartType = empty ? TXmlPartType::ptEmptyTag : TXmlPartType::ptStartTag;
      // The depth counts start tags only; 256 open ones pass and the 257th ends the scan. Fail
      // also clears the name set above.
      if (!empty && ++FDepth > kMaxDepth) return Fail();
      return true;
    }
  }
  return Fail();
}

bool TXmlPullParser::ScanEndTag() {
  FPos += 2;
  std::string name = ReadName();
  const size_t close = FText.find('>', FPos);
  if (name.empty() || close == std::string::npos ||
      !Trim(std::string_view(FText).substr(FPos, close - FPos)).empty()) {
    return Fail();
  }
  FPos = close + 1;
  FName = std::move(name);
  FPartType = TXmlPartType::ptEndTag;
  // An end tag too many leaves the depth at 0, so it grants no extra nesting later.
  if (FDepth > 0) --FDepth;
  return true;
}

// Text up to the next "<" or the end; false when normalising leaves nothing of it.
bool TXmlPullParser::ScanContent() {
  size_t end = FText.find('<', FPos);
  if (end == std::string::npos) end = FText.size();
  std::string_view text = std::string_view(FText).substr(FPos, end - FPos);
  FPos = end;
  // Trimming comes before decoding, so a blank written as "&#32;" is kept as content.
  if (FNormalize) text = Trim(text);
  if (text.empty()) return false;
  FContent = DecodeReferences(text);
  FPartType = TXmlPartType::ptContent;
  return true;
}

}  // namespace packages
