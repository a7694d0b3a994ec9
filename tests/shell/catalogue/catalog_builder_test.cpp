/*
 * Checks how the service's product records become albums and variants, and how picture and
 * template names become paths. Variant and Product build small records that the tests pass through
 * TCatalogBuilder::FromService. The last tests cover the path rules on their own, without touching
 * the disk.
 */
#include "shell/catalogue/catalog_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/contained_path.h"
#include "shell/catalogue/product_image.h"

namespace shell {
namespace {

namespace db = foundation::dbinterface;

db::catalogData Variant(const std::string& code, int32_t pages, const std::string& price = "1") {
  db::catalogData v;
  v.codigoProducto = code;
  v.paginas = pages;
  v.precio.Value = price;
  v.visible = true;
  return v;
}

db::albumData Product(const std::string& id, std::vector<db::catalogData> variants) {
  db::albumData a;
  a.idProducto = id;
  a.ficheroPlantilla = id + ".nvt2";
  a.ancho.Value = "200";
  // A decimal comma, as against the plain 200 above, so the size conversion is tested with both
  // forms.
  a.alto.Value = "305,5";
  a.visible_paginas = true;
  a.catalogo = std::move(variants);
  return a;
}

std::vector<std::string> Codes(const TAlbum& album) {
  std::vector<std::string> codes;
  for (const auto& v : album.Variants) codes.push_back(v->ProductCode);
  return codes;
}

// The text is read as a float, scaled by 10000 and rounded. 123456.78 becomes 123456.78125 as a
// float, which scales to 1234567812.5 and ends as 1234567812, so a half goes to the even
// neighbour. Reading it as a double would give 1234567800. Empty or unreadable text gives 0.
TEST(CatalogBuilder, RoundsPricesReadAsSinglePrecision) {
  const std::pair<const char*, int64_t> cases[] = {
      {"24.90", 249000},         {"24,90", 249000}, {"0.00005", 0},
      {"1.00005", 10000},        {"0.00015", 2},    {"19.99", 199900},
      {"123456.78", 1234567812}, {"", 0},           {"bad", 0}};
  for (const auto& [text, price] : cases) EXPECT_EQ(TCatalogBuilder::Price(text), price) << text;
}

TEST(CatalogBuilder, OrdersVariantsByPagesOnlyWhenTheyDiffer) {
  db::albumData failed = Product("E", {Variant("E1", 20)});
  failed.errorCode = 3;
  const std::vector<db::albumData> answer = {
      Product("A", {Variant("A0", 24), Variant("A1", 20), Variant("A2", 24)}),
      Product("B", {Variant("B0", 20), Variant("B1", 20), Variant("B2", 20)}),
      Product("C", {}),
      failed,
  };
  const TAlbumList albums = TCatalogBuilder::FromService(answer, "2051", "/t", "/c");
  ASSERT_EQ(albums.size(), 2u) << "no product without variants or with an error code";
  // Sorting by pages moves A1 with 20 to the front, while A0 and A2, both 24, keep the order in
  // which they came.
  EXPECT_EQ(Codes(*albums[0]), (std::vector<std::string>{"A1", "A0", "A2"}));
  EXPECT_EQ(albums[0]->Variants[0]->Position, 1);
  EXPECT_EQ(albums[0]->MinPages, 20);
  EXPECT_EQ(albums[0]->MaxPages, 24);
  EXPECT_EQ(Codes(*albums[1]), (std::vector<std::string>{"B0", "B1", "B2"}));
  // Sizes are divided by ten: 200 becomes 20.0 and 305,5 becomes 30.55.
  EXPECT_FLOAT_EQ(albums[0]->Width, 20.0f);
  EXPECT_FLOAT_EQ(albums[0]->Height, 30.55f);
  const TSubAlbum& v = *albums[0]->Variants[0];
  EXPECT_EQ(v.Album, albums[0].get());
  EXPECT_EQ(v.TemplateFileName, "A.nvt2");
  EXPECT_TRUE(v.Available);
  EXPECT_TRUE(v.VisibleKinds[1]);
  EXPECT_FALSE(v.VisibleKinds[0]);
}

// Building an album from an escaping name is accepted; the refusal comes when a path is asked for.
// Code that needs the file must therefore go through TemplatePath or Path and be ready for
// EUnsafePath.
TEST(CatalogBuilder, KeepsServerNamesInsideTheirFolders) {
  db::albumData escaping = Product("../../outside", {Variant("X", 20)});
  const TAlbumList albums = TCatalogBuilder::FromService({escaping}, "2051", "/t", "/c");
  ASSERT_EQ(albums.size(), 1u);
  EXPECT_THROW(albums[0]->TemplatePath(""), platform::EUnsafePath);
  EXPECT_THROW(albums[0]->TemplatePath("/etc/passwd"), platform::EUnsafePath);
  EXPECT_EQ(albums[0]->TemplatePath("libros/a.nvt2"), std::filesystem::path("/t/libros/a.nvt2"));
  EXPECT_THROW(TProductImage::Path("/c", "../x.png"), platform::EUnsafePath);
  // A drive prefix is refused on all platforms, even where a colon is an ordinary character in a
  // file name.
  EXPECT_THROW(TProductImage::Path("/c", "C:x.png"), platform::EUnsafePath);
}

TEST(ProductImage, LooksPicturesUpUnderTheNameTheyWereStoredUnder) {
  EXPECT_EQ(TProductImage::Path("/c", "alb.jpg"), std::filesystem::path("/c/imgs/alb.png"));
  EXPECT_EQ(TProductImage::Path("/c", "alb.png"), std::filesystem::path("/c/imgs/alb.png"));
  // The last four characters are replaced, whatever the extension: x.jpeg loses jpeg, keeps its
  // dot and gets .png.
  EXPECT_EQ(TProductImage::StoredName("x.jpeg"), "x..png");
}

}  // namespace
}  // namespace shell
