/*
 * Sends streams into one order folder over FTP and recovers from broken connections. Open replaces
 * the client with a new one, connects, reads the server's features and enters the folder;
 * PutStream then repeats Attempt until one succeeds or the failures reach kMaxFailures, with
 * Reconnect in between. Attempts and connections share one failure count, which also decides when
 * a new session uses active mode. The abort flag belongs to the caller and is looked at between
 * steps and before each block sent.
 */
#include "order/upload/order_ftp.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "foundation/ftp/ftp_error.h"
#include "foundation/ftp/ftp_host.h"
#include "foundation/ftp/ftp_listing.h"
#include "foundation/ftp/tcp_ftp_client.h"
#include "order/upload/order_error.h"
#include "order/upload/order_names.h"
#include "order/upload/upload_log.h"
#include "platform/stream.h"

namespace order {
namespace {

constexpr const char* kOutOfService =
    "Servidor de envío de ficheros temporalmente fuera de servicio.";

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The count passed to substr may come from npos: for " XCRC" start is 1 and no blank follows, and
// substr cuts the huge count to the end of the text. " MLST size*;" gives "MLST".
std::string FirstWord(const std::string& line) {
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string::npos) return {};
  return Upper(line.substr(start, line.find_first_of(" \t", start) - start));
}

}  // namespace

// The log, the timings and the abort flag are kept as references and must outlive this object.
// OrderFolderName raises here, before any connection is made.
TOrderFtp::TOrderFtp(TOrderFtpAccount account, const std::string& distributorId,
                     const std::string& orderNumber, TUploadLog& log, const TUploadTimings& timings,
                     const std::atomic<bool>& abort)
    : FAccount(std::move(account)),
      FOrderNumber(orderNumber),
      FFolder(OrderFolderName(distributorId, orderNumber)),
      FLog(log),
      FTimings(timings),
      FAbort(abort) {}

TOrderFtp::~TOrderFtp() { Close(); }

bool TOrderFtp::Open(bool forceActive) {
  // The old session goes first, so a host that cannot be parsed leaves no client behind.
  Close();
  foundation::TFtpHost host;
  try {
    host = foundation::TFtpHost::Parse(FAccount.Host);
  } catch (const std::exception& e) {
    FLog.Add(std::string("Connect: ") + e.what());
    Fail(kOutOfService);
    return false;
  }
  FClient = std::make_unique<foundation::TTcpFtpClient>(foundation::TFtpSettings{
      .Host = host.Host,
      .Port = host.Port,
      .User = FAccount.User,
      .Password = FAccount.Password,
      .DataMode = FAccount.Passive && !forceActive ? foundation::TFtpDataMode::Passive
                                                   : foundation::TFtpDataMode::Active,
      .TimeoutMs = FTimings.FtpTimeoutMs,
      .OnLine = [this](foundation::TFtpLineDirection direction, std::string_view line) {
        FLog.AddFtpLine(direction, line);
      }});
  if (!Connect()) return false;
  // After an abort the folder is not entered, yet no error is told: Attempt checks the flag before
  // it sends anything.
  if (FAbort) return true;
  return EnterFolder();
}

void TOrderFtp::Close() {
  if (!FClient) return;
  try {
    FClient->Disconnect();
  } catch (const std::exception&) {
    // The session is given up either way.
  }
  FClient.reset();
}

bool TOrderFtp::Connect() {
  try {
    FClient->Connect();
  } catch (const std::exception& e) {
    FLog.Add(std::string("Connect: ") + e.what());
  }
  // The client's state decides, not the exception: an error with the session still up is only
  // logged.
  if (!FClient->Connected()) {
    Fail(kOutOfService);
    return false;
  }
  // Asked again for each session, and before the HasFeature calls, which search FFeatures.
  FFeatures = Features();
  FVerifiesCrc = HasFeature("XCRC");
  FMachineListing = HasFeature("MLSD") || HasFeature("MLST");
  return true;
}

// The number in the error text tells the step: #3 the listing, #1 making the folder, #2 entering
// it. The folder is made only when the listing has no match in any letter case.
bool TOrderFtp::EnterFolder() {
  std::string name;
  try {
    name = ListedFolder(FMachineListing);
  } catch (const std::exception& e) {
    Fail("Error de envio (#3): " + FOrderNumber + ":" + e.what());
    return false;
  }
  if (name.empty()) {
    try {
      FClient->MakeDir(FFolder);
    } catch (const std::exception& e) {
      Fail("Error de envio (#1): " + FOrderNumber + ":" + e.what());
      return false;
    }
    name = FFolder;
  }
  try {
    FClient->ChangeDir(name);
  } catch (const std::exception& e) {
    Fail("Error de envio (#2): " + FOrderNumber + ":" + e.what());
    return false;
  }
  return true;
}

std::string TOrderFtp::ListedFolder(bool machine) {
  const std::string wanted = Upper(FFolder);
  for (const std::string& line : FClient->List(machine)) {
    const std::optional<std::string> folder = foundation::TFtpListing::FolderName(line, machine);
    // The folder is entered as the server names it: its file system may tell cases apart.
    if (folder && Upper(*folder) == wanted) return *folder;
  }
  return {};
}

std::vector<std::string> TOrderFtp::Features() {
  std::vector<std::string> features;
  try {
    for (const std::string& line : FClient->Features()) features.push_back(FirstWord(line));
  } catch (const std::exception&) {
    // A server that cannot list its features offers none.
  }
  return features;
}

// The feature has to be given in capitals, as FirstWord leaves the stored words.
bool TOrderFtp::HasFeature(const std::string& feature) const {
  return std::find(FFeatures.begin(), FFeatures.end(), feature) != FFeatures.end();
}

std::optional<uint32_t> TOrderFtp::ServerCrc(const std::string& name) {
  if (!FVerifiesCrc) return std::nullopt;
  return FClient->Crc(name);
}

TPacket TOrderFtp::PutStream(platform::TStream& stream, uint32_t crc) {
  int failures = 0;
  for (;;) {
    const std::string name = StreamName(FFolder, FNextName);
    std::string error;
    try {
      Attempt(stream, name, crc);
    } catch (const std::exception& e) {
      error = e.what();
      if (error.empty()) error = "error";
    }
    // A transfer that broke at its very end, or whose reply was late, may have arrived whole.
    if (!error.empty() && !FAbort && FVerifiesCrc && RecheckedCrc(name, crc, failures))
      error.clear();
    ++FNextName;  // a retried stream never takes a name the server may hold a part of
    if (error.empty()) return {name, crc};
    FLog.Add("PutStream " + name + ": " + error);
    // Reconnect raises this same counter: three failed attempts followed by three failed
    // connections make six and end the upload of the stream.
    if (++failures == kMaxFailures || FAbort) throw EOrderError(error);
    Pause(FTimings.RetryPause);
    Reconnect(failures, error);
  }
}

void TOrderFtp::Attempt(platform::TStream& stream, const std::string& name, uint32_t crc) {
  // An earlier attempt may have left the stream half read, so each one starts over.
  stream.SetPosition(0);
  if (FAbort) throw EOrderError("force end");
  FClient->SetBinary();
  int64_t written = 0;
  FClient->Append(name, [&](char* buffer, size_t size) {
    // An abort gives the session up: nothing more is sent on it.
    if (FAbort) throw foundation::EFtpTransferAborted("force end");
    // Told before the read, so written holds the earlier blocks only and the first call reports 0.
    if (OnProgress) OnProgress(written);
    const size_t n = stream.Read(buffer, size);
    written += static_cast<int64_t>(n);
    return n;
  });
  // This puts the session back to ASCII type, which is why each attempt calls SetBinary first.
  FClient->Command("TYPE A");
  // An empty optional differs from any number, so a server that offers XCRC but gives no value
  // fails the attempt.
  if (FVerifiesCrc && ServerCrc(name) != crc) throw EOrderError("crc error");
}

bool TOrderFtp::RecheckedCrc(const std::string& name, uint32_t crc, int failures) {
  Pause(FTimings.CrcRecheck);
  // A session that lost its step (a reply that came too late) or its line is given up for a new
  // one; the file on the server is what counts.
  if (!FClient || !FClient->Connected()) {
    // The attempt being rechecked is not counted yet, hence >= here and > in Reconnect: after 3
    // earlier failures this is the fourth, and both choose active mode.
    if (!Open(failures >= kPassiveFailures)) return false;
  }
  try {
    return ServerCrc(name) == crc;
  } catch (const std::exception&) {
    return false;
  }
}

void TOrderFtp::Reconnect(int& failures, const std::string& lastError) {
  while (!Open(failures > kPassiveFailures)) {
    if (++failures == kMaxFailures) throw EOrderError(lastError);
    Pause(FTimings.RetryPause);
  }
}

void TOrderFtp::Fail(const std::string& text) {
  FLog.Add(text);
  if (OnError) OnError(text);
}

void TOrderFtp::Pause(std::chrono::milliseconds pause) const { std::this_thread::sleep_for(pause); }

}  // namespace order
