/*
 * Turns the catalogue service's records into albums with their variants. FromService fills an
 * album, then adds its variants in the order received while tracking the page range, and sorts
 * them last. The texts are moved out of the records, so each can be taken once. Price and
 * TrackPages keep no state.
 */
#include "shell/catalogue/catalog_builder.h"

#include <algorithm>

#include "foundation/lang/locale_numbers.h"
#include "platform/delphi_math.h"

namespace shell {
namespace {

namespace db = foundation::dbinterface;

// The records are consumed: their texts move into the model.
std::string Text(foundation::TSoapText& text) { return text ? std::move(*text) : std::string(); }

// Sizes are divided by ten to give centimetres: a width that reads as 210 becomes 21, an
// unreadable one 0.
void Fill(TAlbum& album, db::albumData& data) {
  album.Discontinued = data.descatalogado;
  album.Width = foundation::LocaleStrToSingleDef(data.ancho.Value, 0) / 10;
  album.Height = foundation::LocaleStrToSingleDef(data.alto.Value, 0) / 10;
  album.Name = Text(data.nombre);
  album.Category = Text(data.categoria);
  album.ProductType = Text(data.tipoProducto);
  album.PageCount = data.maximofotos;
  album.ProductId = Text(data.idProducto);
  album.Description = Text(data.descripcion);
  album.TemplateFileName = Text(data.ficheroPlantilla);
  album.ImageFileName = Text(data.ficheroImagen);
  album.CategoryImage = Text(data.categoriaImage);
  album.ProducerId = Text(data.idProductor);
  album.VisibleKinds = {data.visible_dimensiones, data.visible_paginas, data.visible_tapas,
                        data.visible_acabado,     data.visible_colores, data.visible_material,
                        data.visible_talla,       data.visible_otros};
  album.OthersCaption = Text(data.otros_name);
}

// The album has to be filled first, as the last four fields are copied from it.
void Fill(TSubAlbum& variant, db::catalogData& data, int32_t position, const TAlbum& album) {
  variant.Position = position;
  variant.ProductCode = Text(data.codigoProducto);
  variant.Description = Text(data.descripcion);
  variant.Price = TCatalogBuilder::Price(data.precio.Value);
  variant.VatPercent = data.iva_aplicado;
  variant.Available = data.visible;
  variant.Pages = data.paginas;
  variant.Finish = Text(data.acabado);
  variant.Cover = Text(data.tapas);
  variant.Colour = Text(data.colores);
  variant.Material = Text(data.material);
  variant.Size = Text(data.talla);
  variant.Others = Text(data.otros);
  variant.ProductId = album.ProductId;
  variant.TemplateFileName = album.TemplateFileName;
  variant.VisibleKinds = album.VisibleKinds;
  variant.OthersCaption = album.OthersCaption;
}

// Position keeps the place in the service's answer: pages 40, 20, 40 at positions 0, 1, 2 end up
// in the order 1, 0, 2.
void SortByPages(TAlbum& album) {
  auto& variants = album.Variants;
  // For an empty list all_of is true without calling the lambda, so front() is not touched.
  const bool allEqual = std::all_of(variants.begin(), variants.end(), [&](const auto& v) {
    return v->Pages == variants.front()->Pages;
  });
  if (allEqual) return;
  std::stable_sort(variants.begin(), variants.end(),
                   [](const auto& a, const auto& b) { return a->Pages < b->Pages; });
}

}  // namespace

// A text that reads as 12.5 gives 125000; an unreadable one gives 0.
int64_t TCatalogBuilder::Price(std::string_view text) {
  const float value = foundation::LocaleStrToSingleDef(text, 0);
  return platform::DelphiRound(static_cast<double>(value) * 10000.0);
}

// Relies on the album's starting values of 10000 and 0: variants of 20 and 40 pages leave a range
// of 20 to 40.
void TCatalogBuilder::TrackPages(TAlbum& album, int32_t pages) {
  album.MinPages = std::min(album.MinPages, pages);
  album.MaxPages = std::max(album.MaxPages, pages);
}

TAlbumList TCatalogBuilder::FromService(std::vector<db::albumData> answer,
                                        const std::string& distributorId,
                                        const std::filesystem::path& templatesFolder,
                                        const std::filesystem::path& cacheFolder) {
  TAlbumList albums;
  for (db::albumData& data : answer) {
    // An entry with an error, or with nothing to choose from, yields no album, so every album
    // returned has at least one variant.
    if (data.errorCode != 0 || !data.catalogo || data.catalogo->empty()) continue;
    auto album = std::make_unique<TAlbum>(distributorId, templatesFolder, cacheFolder);
    Fill(*album, data);
    int32_t position = 0;
    for (db::catalogData& entry : *data.catalogo) {
      Fill(album->AddVariant(), entry, position++, *album);
      // paginas is a number, so it is still there after Fill has moved the texts out.
      TrackPages(*album, entry.paginas);
    }
    SortByPages(*album);
    albums.push_back(std::move(album));
  }
  return albums;
}

}  // namespace shell
