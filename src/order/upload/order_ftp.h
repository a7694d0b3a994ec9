#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ftp/ftp_client.h"
#include "order/upload/packet.h"
#include "order/upload/upload_timings.h"

namespace platform {
class TStream;
}

namespace order {

class TUploadLog;

// The production server's account of an order.
struct TOrderFtpAccount {
  std::string Host;  // "host" or "host:port"
  std::string User;
  std::string Password;
  bool Passive = true;
};

// The upload's FTP protocol: a client in the order folder (made when missing), and streams
// sent each under a new numbered name with APPE and verified by XCRC where the server offers
// it, with retries and reconnections.
class TOrderFtp {
 public:
  static constexpr int kMaxFailures = 6;
  static constexpr int kPassiveFailures = 3;  // later reconnections use active mode

  // Raises EOrderError for an id or number that may not go into a command.
  TOrderFtp(TOrderFtpAccount account, const std::string& distributorId,
            const std::string& orderNumber, TUploadLog& log, const TUploadTimings& timings,
            const std::atomic<bool>& abort);
  ~TOrderFtp();
  TOrderFtp(const TOrderFtp&) = delete;
  TOrderFtp& operator=(const TOrderFtp&) = delete;

  // Told why a connection failed (the system's texts).
  std::function<void(const std::string&)> OnError;
  // Bytes of the running transfer written so far.
  std::function<void(int64_t)> OnProgress;

  // A new client, connected and in the order folder; false (OnError told why) when not.
  bool Open(bool forceActive);
  void Close();
  // Whether the server offered XCRC at the last connection.
  bool VerifiesCrc() const { return FVerifiesCrc; }
  // Sends the stream from its start; crc is its CRC-32. At most kMaxFailures failed attempts
  // and reconnections together, then EOrderError with the last error text.
  TPacket PutStream(platform::TStream& stream, uint32_t crc);

 private:
  bool Connect();
  bool EnterFolder();
  // The order folder as the listing names it (any letter case), empty when it is not there.
  std::string ListedFolder(bool machine);
  // The first words of the server's feature lines, asked once a session: they hold for all of it.
  std::vector<std::string> Features();
  bool HasFeature(const std::string& feature) const;
  // The server's CRC of the file; nothing when it gives none.
  std::optional<uint32_t> ServerCrc(const std::string& name);
  void Attempt(platform::TStream& stream, const std::string& name, uint32_t crc);
  // failures: the failed attempts before this one (later reconnections use active mode).
  bool RecheckedCrc(const std::string& name, uint32_t crc, int failures);
  void Reconnect(int& failures, const std::string& lastError);
  void Fail(const std::string& text);
  void Pause(std::chrono::milliseconds pause) const;

  TOrderFtpAccount FAccount;
  std::string FOrderNumber;
  std::string FFolder;
  TUploadLog& FLog;
  const TUploadTimings& FTimings;
  const std::atomic<bool>& FAbort;
  std::unique_ptr<foundation::IFtpClient> FClient;
  std::vector<std::string> FFeatures;
  bool FVerifiesCrc = false;
  bool FMachineListing = false;
  int FNextName = 0;
};

}  // namespace order
