/*
 * Asks the service about a newer version and reduces its answer to an optional, in which no news
 * and every failure look the same to the caller.
 */
#include "shell/update/version_check.h"

#include "foundation/settings/settings.h"
#include "foundation/soap/db_interface_soap.h"
#include "shell/server/service_call.h"

namespace shell {
namespace db = foundation::dbinterface;

std::optional<TNewVersion> TVersionCheck::Ask(const std::string& serviceUrl,
                                              const std::string& distributorId,
                                              const std::string& versionText) {
  try {
    const std::optional<db::checkVersion> answer =
        CallService(foundation::DbInterfaceSoapService(), serviceUrl, kTimeoutMs, kTimeoutMs,
                    db::checkNewVersion{distributorId, versionText,
                                        foundation::HashWithSeed(distributorId + versionText)});
    if (!answer || !answer->new_version) return std::nullopt;
    // An answer without an address still counts as a new version, with an empty Url the caller has
    // to expect.
    return TNewVersion{answer->critical, answer->url_distribuidor.value_or(""),
                       int64_t(answer->file_size_bytes)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace shell
