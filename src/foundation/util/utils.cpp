/*
 * Answers which option values a product's articles offer and which article has a given set of
 * them. ValueOfKind turns an option into text, so ListOptionValues and its conflict test can
 * compare different kinds in the same way. FindSubAlbum compares the fields directly, with the
 * page count as a number. Nothing is kept between calls; the articles stay the caller's.
 */
#include "foundation/util/utils.h"

#include <algorithm>

namespace foundation {
namespace {

// One differing option is enough for a conflict; an empty selection conflicts with nothing.
bool Conflicts(const TSubAlbum& article, const std::vector<SelectedOption>& selected) {
  return std::ranges::any_of(selected, [&](const SelectedOption& option) {
    return TUtils::ValueOfKind(article, option.Kind) != option.Value;
  });
}

}  // namespace

std::string TUtils::ValueOfKind(const TSubAlbum& article, uint8_t kind) {
  switch (kind) {
    case okPages:
      return std::to_string(article.Pages);
    case okCover:
      return article.Cover;
    case okFinish:
      return article.Finish;
    case okColour:
      return article.Colour;
    case okMaterial:
      return article.Material;
    case okSize:
      return article.Size;
    case okOthers:
      return article.Others;
  }
  // A kind outside the list gives an empty text, not an error.
  return {};
}

void TUtils::ListOptionValues(const std::vector<const TSubAlbum*>& articles, uint8_t matchKind,
                              const std::string& matchValue, uint8_t listedKind,
                              const std::vector<SelectedOption>& selected, std::vector<TV>& values,
                              bool onlyAvailable) {
  for (const TSubAlbum* article : articles) {
    // A skipped article adds no value at all, whereas one that merely fails to match still lists
    // its value as unavailable.
    if (onlyAvailable && !article->Available) continue;
    const bool matches =
        ValueOfKind(*article, matchKind) == matchValue && !Conflicts(*article, selected);
    const std::string key = ValueOfKind(*article, listedKind);
    // Entries the caller already had in values are searched too, so repeated calls merge without
    // duplicates. If "A4" comes first from a non-matching article and then from a matching one, a
    // single entry remains, switched to available.
    const auto entry = std::ranges::find(values, key, &TV::Key);
    if (entry == values.end())
      values.emplace_back(key, !matches);
    else if (matches)
      entry->Unavailable = false;
  }
}

const TSubAlbum* TUtils::FindSubAlbum(const std::vector<const TSubAlbum*>& articles,
                                      const std::string& cover, const std::string& finish,
                                      int32_t pages, const std::string& colour,
                                      const std::string& material, const std::string& size,
                                      const std::string& others, bool onlyAvailable) {
  const auto found = std::ranges::find_if(articles, [&](const TSubAlbum* article) {
    return (!onlyAvailable || article->Available) && article->Cover == cover &&
           article->Finish == finish && article->Pages == pages && article->Colour == colour &&
           article->Material == material && article->Size == size && article->Others == others;
  });
  return found == articles.end() ? nullptr : *found;
}

}  // namespace foundation
