#pragma once

#include <string>

#include "foundation/ftp/ftp_client.h"
#include "foundation/ftp/ftp_socket.h"

namespace foundation {

// The project's own FTP client over TCP sockets (RFC 959, with EPSV/EPRT of RFC 2428, SIZE and
// MLSD of RFC 3659, and XCRC). One session, one thread; the data connection's address in a
// PASV answer is ignored in favour of the control connection's peer.
//
//   TTcpFtpClient ftp({.Host = "127.0.0.1", .Port = 2121, .User = "u", .Password = "p"});
//   ftp.Connect();
//   ftp.SetBinary();
//   ftp.Retrieve("file.nvt2", [&](const char* data, size_t size) { out.write(data, size); });
class TTcpFtpClient final : public IFtpClient {
 public:
  explicit TTcpFtpClient(TFtpSettings settings);
  ~TTcpFtpClient() override;
  TTcpFtpClient(const TTcpFtpClient&) = delete;
  TTcpFtpClient& operator=(const TTcpFtpClient&) = delete;

  void Connect() override;
  void Disconnect() override;
  bool Connected() const override { return FControl.IsOpen(); }

  std::vector<std::string> Features() override;
  void SetBinary() override;
  void ChangeDir(std::string_view folder) override;
  void ChangeDirUp() override;
  void MakeDir(std::string_view folder) override;
  std::vector<std::string> List(bool machine) override;
  int64_t Size(std::string_view file) override;
  void Retrieve(std::string_view file, const TFtpSink& sink) override;
  void Append(std::string_view file, const TFtpSource& source) override;
  std::optional<uint32_t> Crc(std::string_view file) override;
  TFtpReply Command(std::string_view line) override;

 private:
  // The data connection of one transfer: connected (passive) or waiting for the server.
  struct TDataChannel {
    TFtpSocket Socket;
    bool Listening = false;
  };

  TFtpReply Send(std::string_view command, std::string_view argument = {});
  // Send, raising EFtpError unless the reply's first digit is one of the wanted ones.
  TFtpReply Expect(std::string_view command, std::string_view argument, std::string_view wanted);
  // sending: the data connection of a transfer whose final reply is awaited.
  TFtpReply ReadReply(const TFtpSocket* sending = nullptr);
  std::string ReadLine(const TFtpSocket* sending);
  void LogLine(TFtpLineDirection direction, std::string_view line) const;

  TDataChannel OpenData();
  TDataChannel OpenPassive();
  TDataChannel OpenActive();
  // Sends the transfer command on an open data channel and hands the data socket to work.
  void Transfer(std::string_view command, std::string_view argument,
                const std::function<void(const TFtpSocket&)>& work);

  TFtpSettings FSettings;
  TFtpSocket FControl;
  std::string FPending;  // control bytes received past the last line
  bool FExtendedRefused = false;
};

}  // namespace foundation
