#include "platform/name_case.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "platform/cp1252.h"

namespace platform {
namespace {

char32_t FoldCodePoint(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  switch (cp) {
    case 0x0160:
      return 0x0161;  // Š
    case 0x0152:
      return 0x0153;  // Œ
    case 0x017D:
      return 0x017E;  // Ž
    case 0x0178:
      return 0x00FF;  // Ÿ
    default:
      return cp;
  }
}

// Calls f with each folded code point of name.
template <typename F>
void ForEachFolded(std::string_view name, F f) {
  size_t i = 0;
  while (i < name.size()) {
    char32_t cp;
    size_t len = DecodeUtf8At(name, i, cp);
    if (len == 0) {
      cp = Cp1252CodePoint(static_cast<unsigned char>(name[i]));
      len = 1;
    }
    f(FoldCodePoint(cp));
    i += len;
  }
}

// Most names are ASCII: each byte is its own code point, folded on its own.
bool IsAscii(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
}

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

}  // namespace

std::string FoldNameCase(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  if (IsAscii(name)) {
    std::transform(name.begin(), name.end(), std::back_inserter(out), FoldAscii);
    return out;
  }
  ForEachFolded(name, [&](char32_t cp) { AppendUtf8(out, cp); });
  return out;
}

int CompareNameNoCase(std::string_view a, std::string_view b) {
  int c = 0;
  if (IsAscii(a) && IsAscii(b)) {
    const auto [pa, pb] = std::mismatch(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return FoldAscii(x) == FoldAscii(y);
    });
    if (pa != a.end() && pb != b.end())
      c = FoldAscii(*pa) - FoldAscii(*pb);
    else
      c = (pa != a.end()) - (pb != b.end());
  } else {
    // UTF-8 byte order is code point order.
    c = FoldNameCase(a).compare(FoldNameCase(b));
  }
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool SameNameNoCase(std::string_view a, std::string_view b) { return CompareNameNoCase(a, b) == 0; }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits at the start of text, and what follows it.
std::string_view TakeDigits(std::string_view& text) {
  size_t end = 0;
  while (end < text.size() && IsDigit(text[end])) ++end;
  const std::string_view digits = text.substr(0, end);
  text.remove_prefix(end);
  return digits;
}

// Numbers of any length: fewer significant digits is smaller, then digit by digit.
int CompareNumbers(std::string_view a, std::string_view b) {
  const auto significant = [](std::string_view digits) {
    const size_t first = digits.find_first_not_of('0');
    return first == std::string_view::npos ? std::string_view() : digits.substr(first);
  };
  const std::string_view x = significant(a), y = significant(b);
  if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
  return x.compare(y);
}

}  // namespace

int CompareNamesNaturally(std::string_view a, std::string_view b) {
  const std::string x = FoldNameCase(a), y = FoldNameCase(b);
  std::string_view p = x, q = y;
  while (!p.empty() && !q.empty()) {
    if (IsDigit(p.front()) && IsDigit(q.front())) {
      if (const int c = CompareNumbers(TakeDigits(p), TakeDigits(q)); c != 0) return c;
      continue;
    }
    if (p.front() != q.front())
      return static_cast<unsigned char>(p.front()) < static_cast<unsigned char>(q.front()) ? -1 : 1;
    p.remove_prefix(1);
    q.remove_prefix(1);
  }
  if (p.empty() != q.empty()) return p.empty() ? -1 : 1;
  // Names equal but for the case or leading zeros keep one order.
  return a.compare(b);
}

std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name) {
  std::error_code ec;
  const std::filesystem::path exact = folder / std::filesystem::path(std::string(name));
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  // Of several matches ("a.txt", "A.TXT") the smallest name wins, whatever the folder's order.
  const std::string wanted = FoldNameCase(name);
  std::optional<std::filesystem::path> found;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (FoldNameCase(it->path().filename().string()) == wanted && (!found || it->path() < *found)) {
      found = it->path();
    }
  }
  return found;
}

}  // namespace platform
