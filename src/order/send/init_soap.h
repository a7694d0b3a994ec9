#pragma once

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/soap/connect_log.h"
#include "foundation/soap/soap_funcs.h"

namespace order {

// What the send window knows before the preparation starts.
struct TInitSoapRequest {
  std::string DistributorId;
  int32_t ClientId = -1;
  std::string Mail;
  bool FetchCatalogue = false;
};

// The distributor's feature flags, all false unless the distributor's record arrived.
struct TDistributorFlags {
  bool Received = false;
  bool EnvioCd = false;
  bool EnvioInternet = false;
  bool AutoregistroClientes = false;
  bool RecordarPassword = false;
  bool VerDialogInvitarAmigo = false;
  bool VerCliparts = false;
  bool VerMarcos = false;
  bool VerMascaras = false;
  bool VerFormas = false;
  bool AccessClientarea = false;
  // The answer was a distributor's record (error code 0): the flags above are its own.
  bool Valid = false;
};

struct TInitSoapResult {
  bool Registered = true;
  bool NotRegistered = false;
  std::optional<foundation::folianto_services::clientData> ClientData;
  TDistributorFlags Distributor;
  bool ProvincesReceived = false;
  std::vector<foundation::folianto_services::dt_provincia> Provinces;
  std::vector<foundation::dbinterface::albumData> Catalogue;
};

// The send window's preparation thread: waits until a lab server answers, then loads the
// customer's registration, the distributor's flags, the provinces and, when asked, the
// catalogue, logging each step to "connect5.log". Service errors become flags of the result.
// The thread never outlives the object: destruction asks it to stop, which cancels its running
// call and its pauses, and joins it; OnDone is not called after destruction began.
//
//   TInitSoap prep(request, funcs, bin / "connect5.log");
//   prep.Start([&](TInitSoapResult r) { platform::Queue(...); });
class TInitSoap {
 public:
  using TOnDone = std::function<void(TInitSoapResult)>;

  TInitSoap(TInitSoapRequest request, foundation::TsoapFuncs& funcs, std::filesystem::path log);
  ~TInitSoap();
  TInitSoap(const TInitSoap&) = delete;
  TInitSoap& operator=(const TInitSoap&) = delete;

  // Starts the thread; onDone runs on it with the results when the body ends normally.
  void Start(TOnDone onDone);
  // Asks the thread to stop and waits for it.
  void Terminate();
  bool Finished() const { return FFinished; }

  // Pause after a probe that found no server, and the probe's time-outs.
  static constexpr int kProbePauseMs = 5000;
  static constexpr int kProbeTimeoutMs = 8000;
  static constexpr int kCatalogueAttempts = 3;
  static constexpr int kCatalogueExtraStepMs = 3000;

 private:
  void Execute();
  void Body();
  void WaitForServer();
  bool ServerOnline(const std::string& host) const;
  bool PauseInterrupted();
  bool StopRequested();
  void CheckCustomer();
  void LoadDistributor();
  void LoadProvinces();
  void CopyDistributorFlags();
  void LoadCatalogue();

  TInitSoapRequest FRequest;
  foundation::TsoapFuncs& FFuncs;
  foundation::TConnectLog FLog;
  TInitSoapResult FResult;
  std::optional<foundation::dbinterface::distribuidorData> FDistributor;
  TOnDone FOnDone;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FFinished{false};
  std::mutex FMutex;
  std::condition_variable FWake;
  std::thread FThread;
};

}  // namespace order
