/*
 * Drives the catalogue browser from server probe to template download. ProbeServers fills the URL
 * rotation and sets the connect timeout, which also decides how often later calls are tried.
 * LoadCatalog then fetches albums and distributor data through those calls, or reads packages from
 * a folder, and reports through OnCatalogLoaded. A template download passes from DownloadTemplate
 * to a timer tick, to the album's own download and back through DownloadEnded, with FDownloadAlbum
 * marking the waiting request and FDownloading the running one.
 */
#include "shell/browser/browser.h"

#include <chrono>

#include "foundation/settings/app_folders.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/soap/soap_errors.h"
#include "platform/safe_file.h"
#include "shell/catalogue/package_catalog.h"
#include "shell/catalogue/product_image.h"
#include "shell/server/server_probe.h"
#include "shell/server/service_call.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

namespace db = foundation::dbinterface;
namespace am = foundation::address_manager;

// Where calls go while no server answers: nothing can listen on port 0, so every call fails at
// once without reaching a local server and is answered from the response cache.
constexpr const char* kOfflineUrl = "http://127.0.0.1:0";

// Every request here shares the receive timeout and the WriteCache hook; callers choose only how
// the cache is read.
template <class TRequest>
typename TRequest::Result Call(foundation::TSoapServiceHolder& service, const std::string& url,
                               int connectTimeout, const TRequest& request,
                               foundation::TSoapCacheHook readHook) {
  return CallService(service, url, connectTimeout, TFBrowser::kReceiveTimeoutMs, request,
                     std::move(readHook), foundation::TSoapC::WriteCache);
}

}  // namespace

TFBrowser::TFBrowser()
    : FConnectLog(foundation::TAppFolders::ExecutableDir() / "connect.log"),
      FDownloadLog(foundation::TAppFolders::ExecutableDir() / "connect2.log"),
      FDownloadTimer(platform::CreateTimer()) {
  foundation::TSoapC::SetCacheFolder(foundation::TAppFolders::ExecutableDir() / "XMLSOAP");
  // Stays off until DownloadTemplate arms it, and each tick turns it off again, so it works as a
  // single 100 ms delay.
  FDownloadTimer->SetEnabled(false);
  FDownloadTimer->SetInterval(100);
  FDownloadTimer->OnTimer = [this] { DownloadTimer(); };
}

TFBrowser::~TFBrowser() = default;

void TFBrowser::ProbeServers(const std::vector<std::string>& probeUrls,
                             const std::vector<std::string>& serviceUrls,
                             const std::vector<std::string>& addressUrls) {
  ProbeServers(probeUrls, serviceUrls, addressUrls,
               TServerRotation::RandomStart(serviceUrls.size()));
}

void TFBrowser::ProbeServers(const std::vector<std::string>& probeUrls,
                             const std::vector<std::string>& serviceUrls,
                             const std::vector<std::string>& addressUrls, size_t start) {
  OpenConnectLog();
  // Restored before probing because IsServerOnline uses it, and an earlier probe without an answer
  // left it at 1.
  FConnectTimeout = kConnectTimeoutMs;
  Log("Checking ServerOnline");
  FServerOnline = false;
  // Stops at the first server that answers; when offline is set, no URL is tried and the offline
  // branch below follows.
  for (size_t i = 0; !FOffline && i < probeUrls.size() && !FServerOnline; ++i)
    FServerOnline = IsServerOnline(probeUrls[i]);
  if (FServerOnline) {
    Log("ServerOnline=TRUE");
    FServers.Set(serviceUrls, addressUrls, start);
  } else {
    Log("ServerOnline=FALSE");
    FServers.Set({kOfflineUrl}, {kOfflineUrl}, 0);
    // Besides shortening the wait, a value below 2 makes AttemptCount return 1 instead of 3, so
    // calls to the dead URL are not repeated.
    FConnectTimeout = 1;
  }
  FProbeUrls = probeUrls;
}

bool TFBrowser::IsServerOnline(std::string_view url) {
  return TServerProbe(FConnectTimeout, [this](std::string_view line) { Log(line); })
      .IsServerOnline(url);
}

// The URL is taken inside the loop, so each retry moves the rotation on. With three attempts,
// onFailure runs for every failure, the third included, before that one is rethrown to the caller.
template <class TResult>
TResult TFBrowser::Attempts(bool addressList,
                            const std::function<TResult(const std::string& url)>& call,
                            const std::function<void(const std::string&)>& onFailure) {
  for (int attempt = 1;; ++attempt) {
    try {
      return call(NextServerUrl(addressList));
    } catch (const std::exception& e) {
      if (onFailure) onFailure(e.what());
      if (attempt >= AttemptCount()) throw;
    }
  }
}

// A record already filled is left alone and costs no call. Otherwise the record is always filled
// on return: with the service's answer, or with errorCode -1 and the error text.
void TFBrowser::GetDistributorData(const std::string& distributorId,
                                   std::optional<db::distribuidorData>& record) {
  Log("GetDadesDistrib in");
  if (record) {
    Log("GetDadesDistrib:Dadesobtingudes=TRUE.Sortint...");
    return;
  }
  Log("GetDadesDistrib:Dadesobtingudes=FALSE.Obtenint...");
  try {
    record = Attempts<std::optional<db::distribuidorData>>(
        false,
        [&](const std::string& url) {
          return Call(foundation::DbInterfaceSoapService(), url, FConnectTimeout,
                      db::getDistribData{distributorId, foundation::HashWithSeed(distributorId)},
                      foundation::TSoapC::ReadCacheOrInstallDistrib);
        },
        [this](const std::string& message) { Log("GetDadesDistrib:Exception:" + message); });
    // An empty answer is not an exception, so Attempts does not retry it; thrown here, it ends as
    // the same error record as a failed connection.
    if (!record) throw foundation::ESoapError("No distributor data");
  } catch (const std::exception& e) {
    Log(std::string("GetDadesDistrib:Exception2:") + e.what());
    record = db::distribuidorData{};
    record->errorCode = -1;
    record->errorString = std::string("Connection error ") + e.what();
  }
  Log("GetDadesDistrib out");
}

// Returns true on failure, leaving the album list empty and the reason in FLastError.
bool TFBrowser::LoadCatalogFromService(const std::string& distributorId, bool& servedFromCache) {
  FDistributorId = distributorId;
  // For a professional distributor the rest of the id is replaced by the code: with code "123" the
  // request ends in "_123". The hash must cover this requested id, while the albums are built with
  // the original one.
  const std::string requested =
      distributorId.starts_with(foundation::kProfessionalDistributor)
          ? std::string(foundation::kProfessionalDistributor) + "_" + FProfCode
          : distributorId;
  FAlbums.clear();
  bool failed = false;
  try {
    const auto start = std::chrono::steady_clock::now();
    db::ArrayOfAlbumData answer = Attempts<db::ArrayOfAlbumData>(
        false,
        [&](const std::string& url) {
          return Call(foundation::DbInterfaceSoapService(), url, FConnectTimeout,
                      db::getCatalog{requested, foundation::HashWithSeed(requested)},
                      foundation::TSoapC::ReadCacheOrInstallCatalog);
        },
        [this](const std::string& message) { Log("SoapAlbums Retry:" + message); });
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    Log("SoapAlbums: " + std::to_string(ms));
    // An answer without a list builds an empty catalogue and does not count as a failure.
    FAlbums = TCatalogBuilder::FromService(std::move(answer).value_or(std::vector<db::albumData>()),
                                           distributorId, FTemplatesDir, FCacheDir);
  } catch (const std::exception& e) {
    Log(std::string("Getcatalog failed:") + e.what());
    FLastError = e.what();
    failed = true;
  }
  // Set after a failure as well, so callers get a value on both paths.
  servedFromCache = foundation::DbInterfaceServedLocally();
  return failed;
}

// Relies on FDistributorId and FCacheDir, which LoadCatalog sets before calling it.
bool TFBrowser::LoadCatalogFromFolder(const fs::path& folder) {
  FAlbums = TPackageCatalog::Load(folder, FDistributorId, FCacheDir);
  return false;
}

void TFBrowser::LoadCatalog(const std::string& distributorId, const fs::path& scanFolder,
                            bool sortByName, bool& servedFromCache, bool localMode) {
  FSortByName = sortByName;
  FLocalMode = localMode;
  FAlbums.clear();
  FDistributorId = distributorId;
  // Must come before either loader, since both pass FCacheDir on to the albums they build.
  SetCacheDir(foundation::TAppFolders::ExecutableDir() / ".." / ".cache");
  bool failed = false;
  if (localMode) {
    failed = LoadCatalogFromFolder(scanFolder);
    servedFromCache = false;
    FSwitches = TDistributorSwitches::Batch();
  } else {
    Log("Checking webservices");
    failed = LoadCatalogFromService(distributorId, servedFromCache);
    Log("Checked webservices");
    Log("Checking webservices2");
    GetDistributorData(distributorId, FKeptDistributor);
    Log("Checked webservices2");
    // The switches are derived before an error record is dropped, so they reflect the failure.
    // Dropping it leaves FKeptDistributor empty, and the next load asks the service again.
    FSwitches = TDistributorSwitches::From(FKeptDistributor);
    if (FKeptDistributor && FKeptDistributor->errorCode != 0) FKeptDistributor.reset();
  }
  // Called after failures too. FLastError is not cleared by a success, so the handler should go by
  // the failed flag. The connection log is still open here and closes afterwards.
  if (OnCatalogLoaded)
    OnCatalogLoaded(*this, failed, (FCacheDir / ("catalog-" + distributorId + ".xml")).string(),
                    FLastError);
  CloseConnectLog();
}

void TFBrowser::SetCacheDir(const fs::path& path) {
  FCacheDir = path;
  std::error_code error;
  // The error code overload keeps a folder that cannot be created from raising; the path is kept
  // regardless.
  fs::create_directories(path / "imgs", error);
}

void TFBrowser::FetchProductImage(const std::string& imageFileName) {
  DownloadImage(FDistributorId, imageFileName);
}

// Returns true on failure. The hash is taken over the file name followed by the distributor, so
// "a.jpg" and "D1" give "a.jpgD1"; the order matters.
bool TFBrowser::DownloadImage(const std::string& distributorId, const std::string& fileName) {
  try {
    const fs::path target = TProductImage::Path(FCacheDir, fileName);
    const db::getImageBytes::Result bytes = Attempts<db::getImageBytes::Result>(
        false,
        [&](const std::string& url) {
          return Call(foundation::DbInterfaceSoapService(), url, FConnectTimeout,
                      db::getImageBytes{fileName, distributorId,
                                        foundation::HashWithSeed(fileName + distributorId)},
                      foundation::TSoapC::ReadCache);
        },
        {});
    // An absent or empty picture writes nothing, leaves an existing file as it was and still
    // returns false.
    if (bytes && !bytes->Data.empty()) platform::SafeSaveFile(target, bytes->Data);
    return false;
  } catch (const std::exception& e) {
    FLastError = e.what();
    return true;
  }
}

// Uses the address list of the rotation, unlike the other calls. No answer and an exception both
// end in a record with errorCode -1 and the reason in FLastError.
am::resFtp TFBrowser::GetFtpResources(const std::string& producerId) {
  try {
    const std::optional<am::resFtp> answer = Attempts<std::optional<am::resFtp>>(
        true,
        [&](const std::string& url) {
          return Call(foundation::AddressManagerSoapService(), url, FConnectTimeout,
                      am::getResourcesFtp{producerId, foundation::HashWithSeed(producerId)},
                      foundation::TSoapC::ReadCache);
        },
        {});
    if (answer) return *answer;
    FLastError = "No FTP account for " + producerId;
  } catch (const std::exception& e) {
    FLastError = e.what();
  }
  am::resFtp none;
  none.errorCode = -1;
  return none;
}

void TFBrowser::DownloadTemplate(TAlbum* album, const std::string& fileName) {
  if (album == nullptr) return;
  try {
    if (album->TemplateExists(fileName)) {
      // Reported before this function returns, without OnDownloadStarting or the timer, so callers
      // must expect the callback during the call.
      if (OnDownloadDone) OnDownloadDone(*album, false);
      return;
    }
  } catch (const std::exception& e) {
    // A template name that would leave the templates folder is never fetched.
    FLastError = e.what();
    if (OnDownloadDone) OnDownloadDone(*album, true);
    return;
  }
  if (OnDownloadStarting) OnDownloadStarting();
  // There is one waiting slot: a second request before the tick replaces the first. The album is
  // held by plain pointer and must live until its download ends.
  FDownloadAlbum = album;
  FDownloadFile = fileName;
  FDownloadTimer->SetEnabled(true);
}

void TFBrowser::DownloadTimer() {
  FDownloadTimer->SetEnabled(false);
  // Emptying the slot makes a further tick without a new request do nothing.
  TAlbum* album = std::exchange(FDownloadAlbum, nullptr);
  if (album == nullptr) return;
  const am::resFtp account = GetFtpResources(album->ProducerId);
  // Account fields that the answer lacks become empty strings.
  const auto text = [](const foundation::TSoapText& t) { return t.value_or(std::string()); };
  album->SetFtpData(text(account.ftp_url), text(account.usr_albums), account.ftp_passive,
                    text(account.pwd_albums));
  OpenDownloadLog();
  album->OnStatus = [this](const std::string& status) {
    LogDownload(status);
    if (OnDownloadStatus) OnDownloadStatus(*this, status);
  };
  album->OnDownloadEnd = [this](TAlbum& ended) { DownloadEnded(ended); };
  album->OnProgress = [this, album](int percent, bool& abort, const std::string& remaining,
                                    double speed) {
    if (OnDownloadProgress) OnDownloadProgress(*album, percent, abort, remaining, speed);
  };
  // Set before the start, so that an end reported during StartDownload still clears it and is not
  // overwritten afterwards.
  FDownloading = album;
  album->StartDownload(FDownloadFile);
}

void TFBrowser::DownloadEnded(TAlbum& album) {
  CloseDownloadLog();
  // Cleared before the callback, so its handler sees Downloading() as false and may ask for the
  // next template.
  FDownloading = nullptr;
  if (OnDownloadDone) OnDownloadDone(album, album.DownloadFailed);
}

// Returns at once when no download has started, which includes a request still waiting for its
// tick. processMessages has to deliver the album's end notification, because only DownloadEnded
// clears the pointer that this loop watches.
void TFBrowser::WaitForDownload(const std::function<void()>& processMessages) {
  if (FDownloading == nullptr) return;
  // Replaces the handler that forwards to OnDownloadProgress, so the owner gets no more progress
  // and any further report asks for the abort again.
  FDownloading->OnProgress = [](int, bool& abort, const std::string&, double) { abort = true; };
  FDownloading->RequestAbort();
  while (FDownloading != nullptr) processMessages();
}

}  // namespace shell
