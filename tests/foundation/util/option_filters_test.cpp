/*
 * Exercises how TUtils lists the values of one product option, marking those that no matching
 * article offers, and how it finds one article from its full set of options. Tests start from a
 * fresh Catalogue and pass List(), whose pointers lead into that object's own articles.
 * ListOptionValues updates the vector it is given, so a later call builds on the entries of an
 * earlier one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/util/utils.h"

namespace foundation {
namespace {

// A small catalogue product: cover x pages, one article not orderable.
struct Catalogue {
  std::vector<TSubAlbum> articles = {
      {true, 24, "Mate", "Tela", "Rojo", "Papel", "20x20", ""},
      {true, 40, "Mate", "Tela", "Azul", "Papel", "20x20", ""},
      {true, 24, "Brillo", "Piel", "Rojo", "Papel", "30x30", ""},
      {false, 60, "Brillo", "Cuero", "Negro", "Papel", "30x30", ""},
  };
  // The pointers hold only while this Catalogue lives and articles is not resized. They also let a
  // test compare a found article by address.
  std::vector<const TSubAlbum*> List() const {
    std::vector<const TSubAlbum*> list;
    for (const TSubAlbum& a : articles) list.push_back(&a);
    return list;
  }
};

std::vector<std::pair<std::string, bool>> Entries(const std::vector<TV>& values) {
  std::vector<std::pair<std::string, bool>> entries;
  for (const TV& v : values) entries.emplace_back(v.Key, v.Unavailable);
  return entries;
}

TEST(OptionFilters, NoSelectionAndSharedMatchValueLeavesEverythingAvailable) {
  Catalogue c;
  std::vector<TV> values;
  // "Tela" occurs in two articles but is listed once, in order of first appearance. The final true
  // leaves out the article that cannot be ordered, so "Cuero" is absent.
  TUtils::ListOptionValues(c.List(), okMaterial, "Papel", okCover, {}, values, true);
  EXPECT_EQ(Entries(values),
            (std::vector<std::pair<std::string, bool>>{{"Tela", false}, {"Piel", false}}));
}

TEST(OptionFilters, SelectionMarksValuesWithoutMatchingArticleUnavailable) {
  Catalogue c;
  std::vector<TV> values;
  // With size 30x30 added, the third article alone fits 24 pages and "Rojo", which leaves "Piel"
  // available.
  const std::vector<SelectedOption> selected = {{okPages, "24"}, {okColour, "Rojo"}};
  TUtils::ListOptionValues(c.List(), okSize, "30x30", okCover, selected, values, false);
  // "Cuero" comes only from the unorderable article, listed because all articles count.
  EXPECT_EQ(Entries(values), (std::vector<std::pair<std::string, bool>>{
                                 {"Tela", true}, {"Piel", false}, {"Cuero", true}}));
}

TEST(OptionFilters, RepeatedCallsNeitherDuplicateNorRevertAvailability) {
  Catalogue c;
  std::vector<TV> values;
  TUtils::ListOptionValues(c.List(), okPages, "40", okColour, {}, values, true);
  // The first call matches the 40-page article, so "Azul" is available and "Rojo" is not. The
  // second finds "Rojo" at 24 pages but must not take "Azul" back.
  TUtils::ListOptionValues(c.List(), okPages, "24", okColour, {}, values, true);
  EXPECT_EQ(Entries(values),
            (std::vector<std::pair<std::string, bool>>{{"Rojo", false}, {"Azul", false}}));
}

TEST(OptionFilters, LongOptionValuesAreKeptWhole) {
  Catalogue c;
  const std::string longSize(60, 'x');
  // Only the first "Tela" article gets the 60-character size. Comparing a shortened copy with the
  // full text would wrongly mark "Tela" unavailable.
  c.articles[0].Size = longSize;
  std::vector<TV> values;
  TUtils::ListOptionValues(c.List(), okPages, "24", okCover, {{okSize, longSize}}, values, true);
  ASSERT_EQ(values.size(), 2u);
  EXPECT_FALSE(values[0].Unavailable);
  EXPECT_TRUE(values[1].Unavailable);
}

TEST(OptionFilters, FindSubAlbum) {
  Catalogue c;
  const auto list = c.List();
  EXPECT_EQ(TUtils::FindSubAlbum(list, "Tela", "Mate", 40, "Azul", "Papel", "20x20", "", true),
            &c.articles[1]);
  // Option texts are compared with case, so "tela" finds nothing.
  EXPECT_EQ(TUtils::FindSubAlbum(list, "tela", "Mate", 40, "Azul", "Papel", "20x20", "", true),
            nullptr);
  EXPECT_EQ(TUtils::FindSubAlbum(list, "Cuero", "Brillo", 60, "Negro", "Papel", "30x30", "", true),
            nullptr);
  EXPECT_EQ(TUtils::FindSubAlbum(list, "Cuero", "Brillo", 60, "Negro", "Papel", "30x30", "", false),
            &c.articles[3]);
}

}  // namespace
}  // namespace foundation
