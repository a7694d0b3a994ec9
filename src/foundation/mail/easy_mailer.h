#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace foundation {

// Sends one HTML mail through an SMTP server on a thread of its own (diagnostic log mails).
// The creator fills the fields and resumes the mailer; nothing comes back from it. With
// SendEnabled false (the state after construction) it ends at once without a connection.
// The message is multipart/mixed with one text/html part in quoted-printable; STARTTLS is used
// when the server offers it, the login when it offers one. Credentials are never logged.
class TEasyMailer {
 public:
  std::string SmtpHost;      // host name, or host:port (port 25 otherwise)
  std::string SmtpUser;      // account name of the SMTP login (empty: no login)
  std::string SmtpPassword;  // account password
  std::string Sender;        // the log account's address
  std::string Subject;
  std::string Recipients;         // addresses separated by commas
  std::vector<std::string> Body;  // lines of the HTML body
  bool SendEnabled = false;
  // A PEM file of the authorities that vouch for the server's certificate; empty: the system's.
  std::string TrustedCertificates;

  // A mailer for the diagnostic log account of the secrets file, [MAIL] SmtpHost, SmtpUser
  // (the account's address: sender and recipient) and SmtpPassword; raises ESecretMissing.
  static TEasyMailer ForLogAccount();

  // Starts the thread on a copy of the mailer, so the creator may drop it at once. After
  // Shutdown has begun, nothing is started.
  void Resume() const;
  // The thread's body: connection and sending errors end it quietly. True when the server
  // took the message.
  bool Execute() const;

  // For program end: waits up to `grace` for the running mailers, then aborts the transfers of
  // those still running and joins them all. A process that never calls it gets the same at its
  // exit, with kExitGraceMs.
  static void Shutdown(std::chrono::milliseconds grace = std::chrono::milliseconds(5000));

  static constexpr long kConnectTimeoutMs = 10000;
  static constexpr long kTransferTimeoutMs = 60000;
  static constexpr long kExitGraceMs = 2000;
};

}  // namespace foundation
