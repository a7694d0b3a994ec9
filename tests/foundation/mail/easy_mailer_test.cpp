/*
 * Runs the mailer against a small SMTP server inside the test process and checks what reaches it.
 * The server thread accepts one connection at a time, answers its commands and stores commands and
 * messages, which the test thread reads through locked copies or atomic counters. Tests build a
 * mailer, switch sending on where needed, and send either directly with Execute or with Resume
 * followed by Shutdown. They cover message format, login, TLS, the account settings and failures
 * that must end without an exception.
 */
#include <gtest/gtest.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../installation_fixture.h"
#include "foundation/mail/easy_mailer.h"
#include "foundation/settings/secrets.h"
#include "platform/base64.h"
#include "support/test_certificate.h"

namespace foundation {
namespace {

// One client connection of the sink: plain, or TLS once STARTTLS has switched it.
class SinkConnection {
 public:
  explicit SinkConnection(int fd) : fd_(fd) {}
  // TLS is shut down before the socket closes, because SSL_shutdown still writes to it. SSL_free
  // leaves a descriptor set by SSL_set_fd open, so close is needed in both modes.
  ~SinkConnection() {
    if (ssl_ != nullptr) {
      SSL_shutdown(ssl_);
      SSL_free(ssl_);
    }
    close(fd_);
  }
  // The object owns the descriptor and the TLS state; a copy would release both twice.
  SinkConnection(const SinkConnection&) = delete;
  SinkConnection& operator=(const SinkConnection&) = delete;

  bool Tls() const { return ssl_ != nullptr; }
  // ssl_ is set before the handshake, so the destructor frees it even when SSL_accept fails.
  bool StartTls(SSL_CTX* context) {
    ssl_ = SSL_new(context);
    SSL_set_fd(ssl_, fd_);
    return SSL_accept(ssl_) == 1;
  }

  // The next line of the client without its CR LF; false when the client is gone.
  bool ReadLine(std::string& line) {
    for (;;) {
      // One read can bring several lines or part of one. What follows the first CR LF stays in
      // buffer_ for the next call, which may then return without reading.
      const auto end = buffer_.find("\r\n");
      if (end != std::string::npos) {
        line = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return true;
      }
      pollfd wait{fd_, POLLIN, 0};
      // Bytes OpenSSL has already decrypted no longer show on the socket, so poll is skipped while
      // SSL_pending reports some; otherwise the call could wait for data it already has. Five
      // seconds of silence also end the connection.
      if ((ssl_ == nullptr || SSL_pending(ssl_) == 0) && poll(&wait, 1, 5000) <= 0) return false;
      char chunk[4096];
      const int got = ssl_ != nullptr ? SSL_read(ssl_, chunk, sizeof chunk)
                                      : static_cast<int>(read(fd_, chunk, sizeof chunk));
      if (got <= 0) return false;
      buffer_.append(chunk, static_cast<size_t>(got));
    }
  }

  // The ! makes the result of write count as used, since a cast to void alone does not quiet GCC's
  // unused-result warning.
  void Send(const std::string& reply) {
    const std::string line = reply + "\r\n";
    if (ssl_ != nullptr)
      SSL_write(ssl_, line.data(), static_cast<int>(line.size()));
    else
      (void)!write(fd_, line.data(), line.size());
  }

 private:
  int fd_;
  SSL* ssl_ = nullptr;
  std::string buffer_;
};

// A minimal SMTP server on a loopback port: offers AUTH PLAIN, and STARTTLS when it has a
// certificate; takes every message and keeps the sessions' commands and data.
class SmtpSink {
 public:
  // Without a certificate tls_ stays null, and Session then neither offers nor accepts STARTTLS.
  explicit SmtpSink(const testsupport::TestCertificate* certificate = nullptr) {
    if (certificate != nullptr) {
      tls_ = SSL_CTX_new(TLS_server_method());
      if (SSL_CTX_use_certificate_file(tls_, certificate->Certificate().c_str(),
                                       SSL_FILETYPE_PEM) != 1 ||
          SSL_CTX_use_PrivateKey_file(tls_, certificate->Key().c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("The SMTP sink cannot use its certificate.");
    }
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    // The port is left 0, so the system picks a free one; getsockname reads it back for Host.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 4) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      throw std::runtime_error("The SMTP sink cannot listen.");
    port_ = ntohs(address.sin_port);
    // The thread starts last, once the listener and the TLS context it uses are ready.
    thread_ = std::thread([this] { Serve(); });
  }
  // The thread must have ended before the listener is closed and the context freed, as Serve uses
  // both. An idle Serve sees stop_ within about 50 ms; a running session is waited for.
  ~SmtpSink() {
    stop_ = true;
    thread_.join();
    close(listener_);
    if (tls_ != nullptr) SSL_CTX_free(tls_);
  }

  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  int Connections() const { return connections_; }
  // Returns a copy made under the lock, because the server thread may be adding commands
  // meanwhile.
  std::vector<std::string> Commands() const {
    const std::lock_guard guard(lock_);
    return commands_;
  }
  std::vector<std::string> Messages() const {
    const std::lock_guard guard(lock_);
    return messages_;
  }
  // How many of the messages came over TLS.
  int MessagesOverTls() const { return messagesOverTls_; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd wait{listener_, POLLIN, 0};
      // The short timeout lets the loop look at stop_ again even when no client comes.
      if (poll(&wait, 1, 50) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      // Counted on accept, so a client that connects but fails its TLS handshake is included.
      ++connections_;
      SinkConnection connection(client);
      Session(connection);
    }
  }

  void Session(SinkConnection& client) {
    client.Send("220 sink ESMTP");
    std::string line;
    bool authPending = false;  // AUTH PLAIN without its response yet
    while (client.ReadLine(line)) {
      {
        // The lock covers just the append, so it is not held while waiting for the client.
        const std::lock_guard guard(lock_);
        commands_.push_back(line);
      }
      if (line.starts_with("EHLO")) {
        // A hyphen after the code announces further lines; the reply ends with the line that has a
        // space there. STARTTLS is no longer offered once the connection is encrypted.
        client.Send("250-sink");
        if (tls_ != nullptr && !client.Tls()) client.Send("250-STARTTLS");
        client.Send("250 AUTH PLAIN");
      } else if (line == "STARTTLS" && tls_ != nullptr && !client.Tls()) {
        // This reply must go out in plain text, as the client starts its handshake on receiving
        // it.
        client.Send("220 go ahead");
        if (!client.StartTls(tls_)) return;
      } else if (line == "AUTH PLAIN") {
        // The client may send its credentials on a line of their own; whatever line comes next is
        // then taken as the response. Any credentials are accepted, and the tests check them from
        // the recorded commands.
        authPending = true;
        client.Send("334 ");
      } else if (line.starts_with("AUTH PLAIN ") || authPending) {
        authPending = false;
        client.Send("235 ok");
      } else if (line == "DATA") {
        client.Send("354 go on");
        // Collects lines up to a lone dot, putting back the CR LF that ReadLine removed.
        std::string data;
        while (client.ReadLine(line) && line != ".") data += line + "\r\n";
        {
          const std::lock_guard guard(lock_);
          messages_.push_back(data);
        }
        // Message and count are stored before the reply, so a client that has seen "250 queued"
        // can rely on finding them.
        messagesOverTls_ += client.Tls() ? 1 : 0;
        client.Send("250 queued");
      } else if (line == "QUIT") {
        client.Send("221 bye");
        return;
      } else {
        // MAIL, RCPT and other commands without a branch of their own are simply accepted.
        client.Send("250 ok");
      }
    }
  }

  SSL_CTX* tls_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> connections_{0};
  std::atomic<int> messagesOverTls_{0};
  mutable std::mutex lock_;
  std::vector<std::string> commands_;
  std::vector<std::string> messages_;
  std::thread thread_;
};

// SendEnabled is left for each test to set. The line break in the subject would start a Bcc header
// if copied as it is, and the body holds an accented letter and an equals sign, which
// quoted-printable must encode.
TEasyMailer Mailer(const std::string& host) {
  TEasyMailer mailer;
  mailer.SmtpHost = host;
  mailer.SmtpUser = "logs";
  mailer.SmtpPassword = "s3cret";
  mailer.Sender = "logs@lab.test";
  mailer.Subject = "Error de plantilla\r\nBcc: victim@example.com";
  mailer.Recipients = "soporte@lab.test, otro@lab.test";
  mailer.Body = {"<p>Plantilla alb2020.nvt2 nvt unpack error:3</p>", "<p>línea = dos</p>"};
  return mailer;
}

TEST(EasyMailer, SwitchedOffItOpensNoConnection) {
  SmtpSink sink;
  const TEasyMailer mailer = Mailer(sink.Host());
  EXPECT_FALSE(mailer.Execute());
  mailer.Resume();
  TEasyMailer::Shutdown();
  // Gives the server thread time to accept a stray connection before the count is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(sink.Connections(), 0);
}

TEST(EasyMailer, SendsOneQuotedPrintableHtmlMessage) {
  SmtpSink sink;
  TEasyMailer mailer = Mailer(sink.Host());
  mailer.SendEnabled = true;
  mailer.Resume();
  // The checks below rely on Shutdown returning only after the mail started by Resume has been
  // sent.
  TEasyMailer::Shutdown();
  ASSERT_EQ(sink.Messages().size(), 1u);
  EXPECT_EQ(sink.Connections(), 1);
  const std::string message = sink.Messages()[0];
  // The CR LF is dropped, so the Bcc text stays inside the subject line.
  EXPECT_NE(message.find("Subject: Error de plantillaBcc: victim@example.com\r\n"),
            std::string::npos)
      << message;
  EXPECT_EQ(message.find("\r\nBcc:"), std::string::npos);
  EXPECT_NE(message.find("From: logs@lab.test\r\n"), std::string::npos);
  EXPECT_NE(message.find("To: soporte@lab.test, otro@lab.test\r\n"), std::string::npos);
  EXPECT_NE(message.find("Content-Type: multipart/mixed"), std::string::npos);
  EXPECT_NE(message.find("Content-Type: text/html"), std::string::npos);
  EXPECT_NE(message.find("Content-Transfer-Encoding: quoted-printable"), std::string::npos);
  EXPECT_NE(message.find("<p>Plantilla alb2020.nvt2 nvt unpack error:3</p>\r\n"),
            std::string::npos);
  // The accented letter is C3 AD in UTF-8 and the equals sign is 3D, each byte written as = and
  // two hex digits.
  EXPECT_NE(message.find("<p>l=C3=ADnea =3D dos</p>"), std::string::npos) << message;

  const std::vector<std::string> commands = sink.Commands();
  std::string auth;
  for (const std::string& command : commands) {
    if (command.starts_with("AUTH PLAIN ")) auth = command.substr(11);
    if (command.starts_with("RCPT")) {
      EXPECT_NE(command.find("@lab.test>"), std::string::npos);
    }
  }
  // Looks for credentials on the line after a bare AUTH PLAIN, in case the client did not send
  // them with the command.
  for (size_t i = 0; auth.empty() && i + 1 < commands.size(); ++i) {
    if (commands[i] == "AUTH PLAIN") auth = commands[i + 1];
  }
  // An empty identity, the user and the password, separated by NULs: 1 + 4 + 1 + 6 = 12 bytes. The
  // length is given because the literal would otherwise end at its first NUL.
  EXPECT_EQ(platform::Base64Decode(auth), std::string("\0logs\0s3cret", 12));
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const std::string& c) { return c.starts_with("RCPT TO:"); }),
            2);
}

TEST(EasyMailer, UsesStartTlsWhenTheServerOffersIt) {
  const testsupport::TestCertificate certificate;
  SmtpSink sink(&certificate);
  TEasyMailer mailer = Mailer(sink.Host());
  mailer.SendEnabled = true;
  // The test certificate must be named as trusted; the next test leaves this out and expects the
  // sending to fail.
  mailer.TrustedCertificates = certificate.Certificate().string();
  EXPECT_TRUE(mailer.Execute());
  const std::vector<std::string> commands = sink.Commands();
  const auto startTls = std::find(commands.begin(), commands.end(), "STARTTLS");
  ASSERT_NE(startTls, commands.end());
  // The login and the message come only after the switch, over TLS.
  EXPECT_TRUE(std::none_of(commands.begin(), startTls,
                           [](const std::string& c) { return c.starts_with("AUTH"); }));
  ASSERT_EQ(sink.Messages().size(), 1u);
  EXPECT_EQ(sink.MessagesOverTls(), 1);
}

TEST(EasyMailer, ServerWithACertificateNotTrustedGetsNoMessage) {
  const testsupport::TestCertificate certificate;
  SmtpSink sink(&certificate);
  TEasyMailer mailer = Mailer(sink.Host());
  mailer.SendEnabled = true;
  EXPECT_FALSE(mailer.Execute());
  EXPECT_TRUE(sink.Messages().empty());
}

TEST(EasyMailer, LogAccountComesFromTheSecrets) {
  TestInstallation installation;
  installation.WriteSecrets(
      "[MAIL]\r\nSmtpHost=127.0.0.1:2525\r\nSmtpUser=logs@lab.test\r\nSmtpPassword=pw\r\n");
  const TEasyMailer mailer = TEasyMailer::ForLogAccount();
  // Only host, user and password are in the secrets; sender and recipient both take the user's
  // address.
  EXPECT_EQ(mailer.SmtpHost, "127.0.0.1:2525");
  EXPECT_EQ(mailer.SmtpPassword, "pw");
  EXPECT_EQ(mailer.Sender, "logs@lab.test");
  EXPECT_EQ(mailer.Recipients, "logs@lab.test");
  EXPECT_FALSE(mailer.SendEnabled);
  // The rewritten file takes effect at the next call, which raises because user and password are
  // gone.
  installation.WriteSecrets("[MAIL]\r\nSmtpHost=h\r\n");
  EXPECT_THROW(TEasyMailer::ForLogAccount(), ESecretMissing);
}

TEST(EasyMailer, UnreachableServerEndsQuietly) {
  TEasyMailer mailer = Mailer("127.0.0.1:1");
  mailer.SendEnabled = true;
  EXPECT_FALSE(mailer.Execute());
  mailer.Resume();
  EXPECT_NO_THROW(TEasyMailer::Shutdown());
}

TEST(EasyMailer, HostThatIsNoHostNameIsRefused) {
  SmtpSink sink;
  // The added path makes the host invalid, and it must be refused before a connection is opened.
  TEasyMailer mailer = Mailer(sink.Host() + "/x");
  mailer.SendEnabled = true;
  EXPECT_FALSE(mailer.Execute());
  EXPECT_EQ(sink.Connections(), 0);
}

}  // namespace
}  // namespace foundation
