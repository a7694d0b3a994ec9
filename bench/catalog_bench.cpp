/*
 * Generates one large SOAP answer as text and times two ways of reading it. The first unwraps the
 * envelope, reads the result into typed records and moves those into the catalogue builder. The
 * second only has pugixml parse the text into a tree, which serves as the reference. Both read the
 * same string, built on first use and kept for the run, so their times can be divided by each
 * other.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <utility>

#include <pugixml.hpp>

#include "foundation/soap/soap_envelope.h"
#include "foundation/soap/soap_reader.h"
#include "ratio.h"
#include "shell/catalogue/catalog_builder.h"

// Goal: a getCatalog answer of 1000 products of 20 variants each (about 7 MB) becomes the
// catalogue model (envelope parse, typed records, albums and sorted variants) in under 100 ms.
// pugixml's own parse of the same text takes 7 to 12 ms here, so the goal is 10 times that.

namespace {

constexpr int kProducts = 1000;
constexpr int kVariants = 20;

// Variant 4 of product 3 gets the code P3-4, the price 14.90 and 20 + 28 % 40 = 48 pages. The page
// counts do not rise with the variant number: variants 5 and 6 give 55 and 22. The accent is a
// numeric character reference, so the reader has to decode it.
std::string Variant(int product, int variant) {
  const std::string code = "P" + std::to_string(product) + "-" + std::to_string(variant);
  return "<catalogData><codigoProducto>" + code + "</codigoProducto><descripcion>" +
         std::to_string(20 + variant * 2) + " p&#225;ginas, mate</descripcion><precio>" +
         std::to_string(10 + variant) + ".90</precio><iva_aplicado>21</iva_aplicado><paginas>" +
         std::to_string(20 + (variant * 7) % 40) +
         "</paginas><acabado>Mate</acabado><tapas>Dura</tapas><colores>Blanco</colores>"
         "<talla>M</talla><material>Papel</material><otros/><peso>0.65</peso>"
         "<visible>true</visible></catalogData>";
}

std::string Product(int product) {
  std::string text = "<albumData><errorCode>0</errorCode><idProducto>P" + std::to_string(product) +
                     "</idProducto><idProductor>2051</idProductor><nombre>&#193;lbum " +
                     std::to_string(product) +
                     "</nombre><ancho>200.00</ancho><alto>300.00</alto><descripcion>Tapa "
                     "dura</descripcion><maximofotos>150</maximofotos><categoria>Libros"
                     "</categoria><ficheroPlantilla>p" +
                     std::to_string(product) + ".nvt2</ficheroPlantilla><ficheroImagen>p" +
                     std::to_string(product) +
                     ".png</ficheroImagen><descatalogado>false</descatalogado>"
                     "<visible_paginas>true</visible_paginas><visible_tapas>true</visible_tapas>"
                     "<otros_name>Extras</otros_name><catalogo>";
  // The variants go inside the product's catalogo element, which the closing text below ends.
  for (int v = 0; v < kVariants; ++v) text += Variant(product, v);
  return text + "</catalogo></albumData>";
}

const std::string& Answer() {
  static const std::string answer = [] {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><getCatalogResponse "
        "xmlns=\"http://velqor.example/webservices/\"><getCatalogResult>";
    for (int p = 0; p < kProducts; ++p) text += Product(p);
    return text + "</getCatalogResult></getCatalogResponse></soap:Body></soap:Envelope>";
  }();
  return answer;
}

void BM_CatalogFromAnswer(benchmark::State& state) {
  for (auto _ : state) {
    const foundation::TSoapEnvelope envelope(Answer(), "getCatalog");
    std::vector<foundation::dbinterface::albumData> records;
    foundation::TSoapReader::ReadValue(envelope.Result(), records);
    // "2051" is the idProductor that Product writes into each record. The records are moved from,
    // so each iteration has to read them anew.
    const shell::TAlbumList albums =
        shell::TCatalogBuilder::FromService(std::move(records), "2051", "/t", "/c");
    // Checks the number of albums and the variants of the last one, so that a reading that drops
    // data is reported as an error and not as a fast result.
    if (albums.size() != kProducts || albums.back()->Variants.size() != kVariants)
      state.SkipWithError("the catalogue is incomplete");
    benchmark::DoNotOptimize(albums.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Answer().size()));
}
BENCHMARK(BM_CatalogFromAnswer)->Unit(benchmark::kMillisecond);

void BM_CatalogPugixmlParse(benchmark::State& state) {
  for (auto _ : state) {
    pugi::xml_document document;
    // load_buffer parses a copy of its own, unlike the in-place variant, so the shared text stays
    // intact for the next iteration.
    const pugi::xml_parse_result parsed = document.load_buffer(
        Answer().data(), Answer().size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) state.SkipWithError("pugixml refused the answer");
    benchmark::DoNotOptimize(document.first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Answer().size()));
}
BENCHMARK(BM_CatalogPugixmlParse)->Unit(benchmark::kMillisecond);

PB_RATIO(catalog_vs_pugixml, "BM_CatalogFromAnswer", "BM_CatalogPugixmlParse", 10.0);

}  // namespace
