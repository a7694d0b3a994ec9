#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/soap/address_manager_soap.h"
#include "foundation/soap/connect_log.h"
#include "foundation/soap/db_interface_soap.h"
#include "platform/timer.h"
#include "shell/catalogue/catalog_builder.h"
#include "shell/catalogue/distributor_switches.h"
#include "shell/server/server_rotation.h"

namespace shell {

// The catalogue browser's model: the one-time server probe, the service URLs in rotation, the
// distributor's switches, the catalogue (from the service, or in the batch mode from template
// packages), product pictures, the FTP account of a product's templates, the template download
// and the enciphered connection logs. Main thread only; no exception leaves its operations:
// failures become log lines, the last error text and result flags.
class TFBrowser {
 public:
  TFBrowser();
  ~TFBrowser();
  TFBrowser(const TFBrowser&) = delete;
  TFBrowser& operator=(const TFBrowser&) = delete;

  // The switch "work offline": the probe reaches no server and every call is answered from
  // the response cache without a connection.
  void SetOffline(bool offline) { FOffline = offline; }
  void ProbeServers(const std::vector<std::string>& probeUrls,
                    const std::vector<std::string>& serviceUrls,
                    const std::vector<std::string>& addressUrls);
  // As ProbeServers, with the rotation's start given (tests).
  void ProbeServers(const std::vector<std::string>& probeUrls,
                    const std::vector<std::string>& serviceUrls,
                    const std::vector<std::string>& addressUrls, size_t start);
  bool IsServerOnline(std::string_view url);
  std::string NextServerUrl(bool addressList) { return FServers.NextServerUrl(addressList); }

  void LoadCatalog(const std::string& distributorId, const std::filesystem::path& scanFolder,
                   bool sortByName, bool& servedFromCache, bool localMode);
  void GetDistributorData(const std::string& distributorId,
                          std::optional<foundation::dbinterface::distribuidorData>& record);
  bool LoadCatalogFromService(const std::string& distributorId, bool& servedFromCache);
  bool LoadCatalogFromFolder(const std::filesystem::path& folder);
  void FetchProductImage(const std::string& imageFileName);
  bool DownloadImage(const std::string& distributorId, const std::string& fileName);
  foundation::address_manager::resFtp GetFtpResources(const std::string& producerId);

  // Paths keep their folder form; SetCacheDir also creates "imgs" inside it.
  void SetTemplatesDir(const std::filesystem::path& path) { FTemplatesDir = path; }
  void SetCacheDir(const std::filesystem::path& path);
  // The professional code of the last professional login, for the "MAZEK" distributor.
  void SetProfCode(std::string code) { FProfCode = std::move(code); }

  void OpenConnectLog() { FConnectLog.Open(); }
  void Log(std::string_view text) { FConnectLog.Log(text); }
  void CloseConnectLog() { FConnectLog.Close(); }
  void OpenDownloadLog() { FDownloadLog.Open(); }
  void LogDownload(std::string_view text) { FDownloadLog.Log(text); }
  void CloseDownloadLog() { FDownloadLog.Close(); }

  // The template download: at once done when the template is there, else the FTP account is
  // asked for and the download thread started on the next tick of the download timer.
  void DownloadTemplate(TAlbum* album, const std::string& fileName);
  void DownloadTimer();
  // Asks a running download to stop and runs processMessages until its end has come.
  void WaitForDownload(const std::function<void()>& processMessages);
  bool Downloading() const { return FDownloading != nullptr; }

  std::function<void(TFBrowser&, bool failed, const std::string& cacheFile,
                     const std::string& error)>
      OnCatalogLoaded;
  std::function<void(TAlbum& album, bool failed)> OnDownloadDone;
  std::function<void(TAlbum& album, int percent, bool& abort, const std::string& remaining,
                     double speed)>
      OnDownloadProgress;
  std::function<void(TFBrowser&, const std::string& text)> OnDownloadStatus;
  // The template-download notice and progress window of the owner, shown before the timer.
  std::function<void()> OnDownloadStarting;

  bool ServerOnline() const { return FServerOnline; }
  // As the last LoadCatalog asked, for the product pages.
  bool SortByName() const { return FSortByName; }
  bool LocalMode() const { return FLocalMode; }
  const std::string& DistributorId() const { return FDistributorId; }
  int ConnectTimeout() const { return FConnectTimeout; }
  const std::string& LastError() const { return FLastError; }
  const TAlbumList& Albums() const { return FAlbums; }
  const TDistributorSwitches& Switches() const { return FSwitches; }
  const std::optional<foundation::dbinterface::distribuidorData>& KeptDistributor() const {
    return FKeptDistributor;
  }
  const std::filesystem::path& CacheDir() const { return FCacheDir; }
  const std::vector<std::string>& ProbeUrls() const { return FProbeUrls; }

  static constexpr int kConnectTimeoutMs = 10000;
  static constexpr int kReceiveTimeoutMs = 10000;

 private:
  int AttemptCount() const { return FConnectTimeout >= 2 ? 3 : 1; }
  // Up to AttemptCount calls, each on the next URL; failures go to onFailure, the last one is
  // raised.
  template <class TResult>
  TResult Attempts(bool addressList, const std::function<TResult(const std::string& url)>& call,
                   const std::function<void(const std::string&)>& onFailure);
  template <class TRequest>
  typename TRequest::Result CallDb(const std::string& url, const TRequest& request,
                                   foundation::TSoapCacheHook readHook);
  void DownloadEnded(TAlbum& album);

  bool FOffline = false;
  int FConnectTimeout = kConnectTimeoutMs;
  TServerRotation FServers;
  std::vector<std::string> FProbeUrls;
  bool FServerOnline = false;
  std::filesystem::path FTemplatesDir, FCacheDir;
  std::string FDistributorId, FLastError, FProfCode;
  bool FSortByName = false, FLocalMode = false;
  TDistributorSwitches FSwitches;
  std::optional<foundation::dbinterface::distribuidorData> FKeptDistributor;
  TAlbumList FAlbums;
  foundation::TConnectLog FConnectLog, FDownloadLog;
  std::unique_ptr<platform::TTimer> FDownloadTimer;
  TAlbum* FDownloadAlbum = nullptr;
  TAlbum* FDownloading = nullptr;
  std::string FDownloadFile;
};

}  // namespace shell
