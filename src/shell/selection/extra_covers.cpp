/*
 * Asks the catalogue service for a product's extra covers, converts the answer to TTapaEx, and
 * fetches a cover's picture over HTTP. The list request is retried after a failure; the picture
 * request is made once.
 */
#include "shell/selection/extra_covers.h"

#include "foundation/soap/db_interface_soap.h"
#include "foundation/soap/http_get.h"
#include "shell/catalogue/catalog_builder.h"
#include "shell/server/service_call.h"

namespace shell {

namespace db = foundation::dbinterface;

namespace {

TTapaEx FromService(const db::dt_tapas& cover) {
  TTapaEx option;
  option.Id = cover.id;
  option.Name = cover.nombre.value_or("");
  option.Description = cover.descripcion.value_or("");
  option.Price = TCatalogBuilder::Price(cover.precio.Value);
  return option;
}

}  // namespace

std::vector<TTapaEx> TExtraCovers::Fetch(const std::string& serviceUrl,
                                         const std::string& productId) {
  // The loop has no end condition: it is left by the return or by the rethrow on the last attempt.
  for (int attempt = 1;; ++attempt) {
    try {
      const db::ArrayOfDt_tapas answer =
          CallService(foundation::DbInterfaceSoapService(), serviceUrl, kTimeoutMs, kTimeoutMs,
                      db::GetListaTapas{productId});
      std::vector<TTapaEx> options;
      // An answer without a list counts as no covers, not as a failure, and is not retried.
      for (const db::dt_tapas& cover : answer.value_or(std::vector<db::dt_tapas>{}))
        options.push_back(FromService(cover));
      return options;
    } catch (const std::exception&) {
      // With kAttempts at 2 the first failure is dropped and the second passed on unchanged.
      if (attempt == kAttempts) throw;
    }
  }
}

std::string TExtraCovers::FetchPicture(const std::string& baseUrl, int32_t id) {
  return foundation::HttpGet(baseUrl + "/GetImageTapa.ashx?id=" + std::to_string(id), kTimeoutMs,
                             kTimeoutMs, size_t{8} << 20);
}

}  // namespace shell
