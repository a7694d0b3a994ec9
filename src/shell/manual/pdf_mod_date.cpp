/*
 * Finds a PDF's ModDate by scanning its bytes for markers instead of parsing the file's structure.
 * Read loads the file and hands the bytes to FromBytes, which goes from the last /Info reference
 * to the last definition of that object, and from there to the last /ModDate in its body. The
 * string after it is decoded as a literal or hexadecimal string. The reading helpers share a
 * position passed by reference and move it forward, so their call order follows the order of the
 * tokens. A step that finds nothing gives an empty result.
 */
#include "shell/manual/pdf_mod_date.h"

#include <cctype>
#include <fstream>
#include <optional>

namespace shell {

namespace {

// The cast matters: isspace is undefined for negative values, and bytes above 127 are negative
// where char is signed.
bool IsDelimiter(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '<' || c == '>' ||
         c == '[' || c == ']' || c == '(' || c == ')' || c == '%';
}

void SkipSpace(std::string_view text, size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

std::optional<long> ReadNumber(std::string_view text, size_t& at) {
  SkipSpace(text, at);
  const size_t start = at;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  // No digits or more than ten count as no number; ten digits fit a 64-bit long, so stol does not
  // throw there. The position has already moved past the digits even when this fails.
  if (at == start || at - start > 10) return std::nullopt;
  return std::stol(std::string(text.substr(start, at - start)));
}

// The position after "/Name" where it stands as a whole name, searching backwards from `before`.
size_t FindNameBackwards(std::string_view text, std::string_view name, size_t before) {
  size_t at = before;
  while ((at = text.rfind(name, at)) != std::string_view::npos) {
    const size_t end = at + name.size();
    // A longer name that merely begins with this one, such as "/InfoX" for "/Info", is passed
    // over; the end of the text also closes a name.
    if (end >= text.size() || IsDelimiter(text[end])) return end;
    // Decrementing 0 would wrap to npos and start the search from the end again, without end.
    if (at == 0) break;
    --at;
  }
  return std::string_view::npos;
}

// "N G R" after /Info.
std::optional<std::pair<long, long>> InfoReference(std::string_view pdf) {
  const size_t at0 = FindNameBackwards(pdf, "/Info", std::string_view::npos);
  if (at0 == std::string_view::npos) return std::nullopt;
  size_t at = at0;
  // For "/Info 12 0 R" the two reads take 12 and 0, leaving the position before the R. A last
  // /Info without this form gives nullopt, and earlier ones are not tried.
  const auto number = ReadNumber(pdf, at);
  const auto generation = ReadNumber(pdf, at);
  SkipSpace(pdf, at);
  if (!number || !generation || at >= pdf.size() || pdf[at] != 'R') return std::nullopt;
  return std::make_pair(*number, *generation);
}

// The text of the object "N G obj" (the last definition wins), up to its "endobj".
std::string_view ObjectBody(std::string_view pdf, long number, long generation) {
  const std::string head = std::to_string(number) + " " + std::to_string(generation) + " obj";
  size_t at = pdf.size();
  while ((at = pdf.rfind(head, at)) != std::string_view::npos) {
    // "2 0 obj" also occurs inside "12 0 obj", so the byte before the match has to be a delimiter.
    const bool starts = at == 0 || IsDelimiter(pdf[at - 1]);
    if (starts) {
      const size_t begin = at + head.size();
      // Without an "endobj" the body runs to the end of the file. The result is a view into the
      // caller's bytes and lives no longer than they do.
      const size_t end = pdf.find("endobj", begin);
      return pdf.substr(begin,
                        end == std::string_view::npos ? std::string_view::npos : end - begin);
    }
    if (at == 0) break;
    --at;
  }
  return {};
}

// A literal string "(...)" from its opening parenthesis, escapes resolved.
std::string LiteralString(std::string_view text, size_t at) {
  std::string out;
  int depth = 0;
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\\' && at + 1 < text.size()) {
      const char e = text[++at];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case '\r':
        case '\n':
          break;
        default:
          // Up to three octal digits form one byte: \101 gives 1, then 8, then 65, which is 'A'.
          if (e >= '0' && e <= '7') {
            int value = 0;
            for (int n = 0; n < 3 && at < text.size() && text[at] >= '0' && text[at] <= '7'; ++n)
              value = value * 8 + (text[at++] - '0');
            // The digit loop stops one past the last digit and the outer loop advances again, so
            // step back or a character is lost.
            --at;
            out += char(value);
          } else {
            out += e;
          }
      }
      // Escaped parentheses skip the depth count below.
      continue;
    }
    if (c == '(') ++depth;
    // In "(a(b)c)" the inner ")" meets depth 1 and is kept; the last meets 0 and ends the string
    // as "a(b)c".
    if (c == ')' && depth-- == 0) return out;
    out += c;
  }
  // An unclosed string yields nothing rather than the part read so far.
  return {};
}

// A hexadecimal string "<...>"; an odd last digit counts as followed by 0.
std::string HexString(std::string_view text, size_t at) {
  std::string digits;
  for (++at; at < text.size() && text[at] != '>'; ++at)
    if (std::isxdigit(static_cast<unsigned char>(text[at]))) digits += text[at];
  if (at >= text.size()) return {};
  // "<443>" becomes the digits 4430 and so the bytes 0x44 0x30, "D0".
  if (digits.size() % 2) digits += '0';
  std::string out;
  for (size_t i = 0; i < digits.size(); i += 2)
    out += char(std::stoi(digits.substr(i, 2), nullptr, 16));
  return out;
}

}  // namespace

std::string TPdfModDate::FromBytes(std::string_view pdf) {
  const auto reference = InfoReference(pdf);
  if (!reference) return {};
  const std::string_view info = ObjectBody(pdf, reference->first, reference->second);
  size_t at = FindNameBackwards(info, "/ModDate", std::string_view::npos);
  if (at == std::string_view::npos) return {};
  SkipSpace(info, at);
  if (at >= info.size()) return {};
  if (info[at] == '(') return LiteralString(info, at);
  if (info[at] == '<') return HexString(info, at);
  return {};
}

std::string TPdfModDate::Read(const std::filesystem::path& file) {
  // Opening at the end lets tellg report the size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  const std::streamoff size = in.tellg();
  // The first test covers both an empty file and tellg's -1 on failure.
  if (size <= 0 || size_t(size) > kMaxBytes) return {};
  std::string bytes(size_t(size), '\0');
  in.seekg(0);
  if (!in.read(bytes.data(), size)) return {};
  return FromBytes(bytes);
}

}  // namespace shell
