/*
 * Runs the send window's preparation on a thread of its own and gathers the answers in FResult,
 * which is moved to the callback at the end. Body sets the order: it probes the servers until one
 * answers, then makes the service calls, looking at FStop between most steps. A failed call is
 * logged and the later steps still run, so the callback can receive a partly filled result. FStop,
 * FMutex and FWake are what Terminate shares with the thread; the other working data belongs to
 * the thread once it has started.
 */
#include "order/send/init_soap.h"

#include <chrono>

#include "foundation/soap/http_get.h"
#include "foundation/soap/server_url.h"
#include "foundation/soap/soap_errors.h"
#include "foundation/soap/transfer_cancel.h"

namespace order {

TInitSoap::TInitSoap(TInitSoapRequest request, foundation::TsoapFuncs& funcs,
                     std::filesystem::path log)
    : FRequest(std::move(request)), FFuncs(funcs), FLog(std::move(log)) {}

TInitSoap::~TInitSoap() { Terminate(); }

void TInitSoap::Start(TOnDone onDone) {
  FOnDone = std::move(onDone);
  FThread = std::thread([this] { Execute(); });
}

void TInitSoap::Terminate() {
  {
    // The flag changes under the mutex that PauseInterrupted holds while it tests it. Without the
    // lock the notification could fall between that test and the sleep, and the pause would run
    // its full time.
    std::lock_guard lock(FMutex);
    FStop = true;
  }
  FWake.notify_all();
  // The joinable test allows a second call, or one without a Start, as when the destructor follows
  // an explicit Terminate.
  if (FThread.joinable()) FThread.join();
}

void TInitSoap::Execute() {
  const foundation::TTransferCancelScope cancel(FStop);
  try {
    Body();
  } catch (const std::exception& e) {
    FLog.Log(std::string("Tinitsoap:exception:") + e.what());
  }
  FLog.Close();
  // Set before the callback and also after a stop or an exception, so Finished() tells neither
  // that the result is complete nor that it was delivered.
  FFinished = true;
  if (!FStop && FOnDone) FOnDone(std::move(FResult));
}

bool TInitSoap::StopRequested() {
  if (!FStop) return false;
  FLog.Log("Tinitsoap:Terminated");
  return true;
}

void TInitSoap::Body() {
  FLog.Open();
  FLog.Log("Tinitsoap:Start");
  FLog.Log("Tinitsoap:Check Serveronline");
  WaitForServer();
  if (FStop) {
    FLog.Log("Tinitsoap:Terminated");
    return;
  }
  FLog.Log("Tinitsoap:ServerOnline found");
  CheckCustomer();
  if (StopRequested()) return;
  LoadDistributor();
  if (StopRequested()) return;
  LoadProvinces();
  CopyDistributorFlags();
  if (StopRequested()) return;
  LoadCatalogue();
  FLog.Log("Tinitsoap:End");
}

void TInitSoap::WaitForServer() {
  const std::vector<std::string> hosts = FFuncs.ListServers(true);
  // Without hosts there is nothing to probe, and the modulo below would divide by zero. The
  // preparation then goes on as if a server had answered.
  if (hosts.empty()) return;
  // Goes round the hosts until one answers or a stop is asked for: with three hosts the index runs
  // 0, 1, 2, 0, with a pause after each failed probe.
  for (size_t index = 0; !FStop; index = (index + 1) % hosts.size()) {
    if (ServerOnline(hosts[index]) || PauseInterrupted()) return;
  }
}

bool TInitSoap::ServerOnline(const std::string& host) const {
  try {
    foundation::HttpGet(foundation::TServerUrl::Parse(FFuncs.UrlPrefix() + host).Root(),
                        kProbeTimeoutMs, kProbeTimeoutMs);
    return true;
  } catch (const std::exception& e) {
    // The lab's servers forbid their root: that answer still means online.
    return std::string_view(e.what()).find("403") != std::string_view::npos;
  }
}

bool TInitSoap::PauseInterrupted() {
  std::unique_lock lock(FMutex);
  // Returns the predicate's value: true as soon as a stop is asked for, false when the 5000 ms
  // have passed. A spurious wake-up just goes on waiting.
  return FWake.wait_for(lock, std::chrono::milliseconds(kProbePauseMs),
                        [this] { return FStop.load(); });
}

void TInitSoap::CheckCustomer() {
  if (FRequest.ClientId == -1 && FRequest.Mail.empty()) {
    FLog.Log("Tinitsoap:Noregitrat=TRUE");
    FResult.NotRegistered = true;
    FResult.Registered = false;
    return;
  }
  FLog.Log("Tinitsoap:CheckEsUsusariregistrat");
  // Stays -1 when the call fails, which differs from a real client id, so the failure ends in the
  // not-registered branch below.
  int32_t id = -1;
  try {
    id = FFuncs.IsUserRegistred(FRequest.DistributorId, FRequest.Mail);
  } catch (const std::exception& e) {
    FLog.Log(std::string("Tinitsoap:esUsuariregistrat.exception:") + e.what());
    FResult.Registered = false;
  }
  if (id != FRequest.ClientId) {
    FLog.Log("Tinitsoap:Noregistrat=TRUE");
    FResult.NotRegistered = true;
    FResult.Registered = false;
    return;
  }
  FLog.Log("Tinitsoap:Agafadadesusuari");
  try {
    FResult.ClientData =
        FFuncs.GetClientData(std::to_string(FRequest.ClientId), FRequest.DistributorId);
  } catch (const std::exception& e) {
    FLog.Log(std::string("Tinitsoap:Agafadadesusuari.exception:") + e.what());
    FResult.Registered = false;
  }
}

void TInitSoap::LoadDistributor() {
  FLog.Log("Tinitsoap:Getdadesdistrib");
  bool received = true;
  try {
    FDistributor = FFuncs.GetDistribData(FRequest.DistributorId);
  } catch (const std::exception& e) {
    FLog.Log(std::string("Tinitsoap:getdadesdistrib.exception:") + e.what());
    received = false;
  }
  FResult.Distributor.Received = received;
}

void TInitSoap::LoadProvinces() {
  FLog.Log("Tinitsoap:Getprovincias");
  FResult.ProvincesReceived = true;
  try {
    FResult.Provinces = FFuncs.GetListaProvincias();
  } catch (const std::exception& e) {
    FLog.Log(std::string("Tinitsoap:getprovincias.exception:") + e.what());
    FResult.ProvincesReceived = false;
  }
}

void TInitSoap::CopyDistributorFlags() {
  TDistributorFlags& flags = FResult.Distributor;
  // The flags need the provinces too: when that list failed, even a good distributor record is
  // dropped. This is why both loads come before this step.
  if (FDistributor && FDistributor->errorCode == 0 && flags.Received && FResult.ProvincesReceived) {
    const foundation::dbinterface::distribuidorData& d = *FDistributor;
    // Filled by position, so the values must follow the field order of TDistributorFlags, from
    // Received to Valid.
    flags = {true,
             d.envio_cd,
             d.envio_internet,
             d.autoregistro_clientes,
             d.recordar_password,
             d.ver_dialog_invitar_amigo,
             d.ver_cliparts,
             d.ver_marcos,
             d.ver_mascaras,
             d.ver_formas,
             d.access_clientarea,
             true};
  } else {
    // Keeps only Received; the other flags, Valid included, fall back to false.
    flags = {flags.Received};
  }
  FDistributor.reset();
}

void TInitSoap::LoadCatalogue() {
  if (!FRequest.FetchCatalogue) {
    FLog.Log("Tinitsoap:Not soapalbums");
    return;
  }
  // Only a read time-out leads to another attempt, each with more extra time: 0, 3000, then 6000
  // ms. Other errors end the loop, and the catalogue then stays empty.
  for (int attempt = 1; attempt <= kCatalogueAttempts; ++attempt) {
    FLog.Log("Tinitsoap:soapalbums");
    try {
      FResult.Catalogue =
          FFuncs.GetCatalog(FRequest.DistributorId, (attempt - 1) * kCatalogueExtraStepMs);
      return;
    } catch (const foundation::ESOAPReadTimeout& e) {
      FLog.Log(std::string("Tinitsoap:soapalbums.exception:") + e.what());
    } catch (const std::exception& e) {
      FLog.Log(std::string("Tinitsoap:soapalbums.exception:") + e.what());
      return;
    }
  }
}

}  // namespace order
