#include "persist/page_thumb_order.h"

#include <charconv>
#include <optional>
#include <utility>

#include "platform/name_case.h"

namespace persist {

namespace fs = std::filesystem;

namespace {

// The whole text read as a decimal integer, as StrToInt reads it (an optional sign).
std::optional<int> WholeInteger(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  int value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) return std::nullopt;
  return value;
}

std::string Stem(const std::string& name) { return fs::path(name).stem().string(); }

std::string WithoutPageWord(std::string stem) {
  static const std::string kPage = "P\xC3\xA1gina";
  for (size_t at; (at = stem.find(kPage)) != std::string::npos;) stem.erase(at, kPage.size());
  if (!stem.empty() && stem.front() == ' ') stem.erase(0, 1);
  return stem;
}

}  // namespace

// "Página 2-3" is page 2: the part before the "-" is read once the page word is gone.
int TPageThumbOrder::PageNumber(const std::string& stem) {
  const std::string rest = WithoutPageWord(stem);
  if (const auto number = WholeInteger(rest)) return *number;
  return WholeInteger(rest.substr(0, rest.find('-'))).value_or(0);
}

bool TPageThumbOrder::IsCover(const std::string& stem) { return stem.rfind("TAPA", 0) == 0; }

bool TPageThumbOrder::Less(const std::string& a, const std::string& b) {
  if (a.starts_with('#') && b.starts_with('#'))
    return platform::FoldNameCase(a) < platform::FoldNameCase(b);
  const std::string stemA = Stem(a), stemB = Stem(b);
  const bool coverA = IsCover(stemA), coverB = IsCover(stemB);
  if (coverA != coverB) return coverA;
  return PageNumber(stemA) < PageNumber(stemB);
}

// A guarded insertion sort: stable, and safe although names beginning with "#" compare as text
// among themselves and by page number with the others (no strict weak order across both).
void TPageThumbOrder::Sort(std::vector<fs::path>& files) {
  for (size_t i = 1; i < files.size(); ++i) {
    for (size_t j = i;
         j > 0 && Less(files[j].filename().string(), files[j - 1].filename().string()); --j)
      std::swap(files[j], files[j - 1]);
  }
}

}  // namespace persist
