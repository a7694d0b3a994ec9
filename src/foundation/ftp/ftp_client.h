#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ftp/ftp_reply.h"

namespace foundation {

// How the data connections are opened: passive (EPSV, else PASV; the client connects) or
// active (EPRT, else PORT; the server connects back).
enum class TFtpDataMode { Passive, Active };

// Which way a logged control line went.
enum class TFtpLineDirection { Sent, Received };

struct TFtpSettings {
  std::string Host;
  int Port = 21;
  std::string User;
  std::string Password;
  TFtpDataMode DataMode = TFtpDataMode::Passive;
  int TimeoutMs = 10000;  // connect and every wait for the server
  // Each control line as sent or received; the password is never passed on.
  std::function<void(TFtpLineDirection, std::string_view)> OnLine;
};

// A data sink: takes the bytes received so far, raises to stop the transfer.
using TFtpSink = std::function<void(const char* data, size_t size)>;
// A data source: fills the buffer and returns how many bytes it wrote, 0 at the end.
using TFtpSource = std::function<size_t(char* buffer, size_t size)>;

// An FTP session: what the template download and the production upload need of the protocol.
// Every failure raises EFtpError; arguments holding CR or LF are refused before sending.
class IFtpClient {
 public:
  virtual ~IFtpClient() = default;

  // Connects, reads the greeting and logs in.
  virtual void Connect() = 0;
  // QUIT (its failure ignored) and close; nothing when not connected.
  virtual void Disconnect() = 0;
  virtual bool Connected() const = 0;

  // The FEAT reply's feature lines (the first and the last line left out), trimmed.
  virtual std::vector<std::string> Features() = 0;
  // TYPE I.
  virtual void SetBinary() = 0;
  virtual void ChangeDir(std::string_view folder) = 0;
  virtual void ChangeDirUp() = 0;
  virtual void MakeDir(std::string_view folder) = 0;
  // The lines of LIST, or of MLSD when machine is set.
  virtual std::vector<std::string> List(bool machine) = 0;
  // SIZE; the server may refuse it outside binary mode.
  virtual int64_t Size(std::string_view file) = 0;
  virtual void Retrieve(std::string_view file, const TFtpSink& sink) = 0;
  virtual void Append(std::string_view file, const TFtpSource& source) = 0;
  // XCRC "file": the CRC-32 of the server's file, or nothing when it gives none.
  virtual std::optional<uint32_t> Crc(std::string_view file) = 0;
  // Any other command; the reply as it came.
  virtual TFtpReply Command(std::string_view line) = 0;
};

}  // namespace foundation
