/*
 * Asks the catalogue service for the current manual and turns the answer into an offer when its
 * version is not the local one. A failed call gives the same empty result as an unchanged version,
 * so the caller cannot tell them apart.
 */
#include "shell/manual/manual_check.h"

#include "foundation/settings/settings.h"
#include "foundation/soap/db_interface_soap.h"
#include "shell/manual/manual_download.h"
#include "shell/server/service_call.h"

namespace shell {
namespace db = foundation::dbinterface;

TManualCheck::TManualCheck(std::string scheme, std::vector<std::string> servers,
                           std::string servicePath, std::string distributorId)
    : FScheme(std::move(scheme)),
      FServers(std::move(servers)),
      FServicePath(std::move(servicePath)),
      FDistributorId(std::move(distributorId)) {}

std::string TManualCheck::ServiceUrl() const {
  return FServers.empty() ? std::string() : FScheme + FServers.front() + FServicePath;
}

std::optional<TManualOffer> TManualCheck::Ask(const std::string& localVersion) const {
  try {
    const std::optional<db::checkManual> answer =
        CallService(foundation::DbInterfaceSoapService(), ServiceUrl(), kTimeoutMs, kTimeoutMs,
                    db::getVersionManual{FDistributorId, foundation::HashWithSeed(FDistributorId)});
    if (!answer) return std::nullopt;
    const std::string version = answer->version.value_or("");
    // Compares text, not order: with "1.2" here, both "1.1" and "1.10" make an offer. An absent
    // version counts as empty and so equals an empty local one.
    if (version == localVersion) return std::nullopt;
    return TManualOffer{TManualDownload::DownloadUrl(answer->url_manual.value_or(""), FScheme),
                        version, int64_t(answer->file_size_bytes)};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace shell
