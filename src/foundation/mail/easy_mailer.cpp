/*
 * Sends mails on background threads and keeps track of those threads until they are joined. Resume
 * copies the mailer into a new thread and records it in the process-wide TMailers; the thread runs
 * Execute, which builds the message and hands it to libcurl. StopAll, reached from Shutdown or the
 * destructor of TMailers, waits for the threads and then raises Aborting, which AbortWhenStopping
 * reads during the transfers. Lock guards the list, while Aborting is atomic because transfer
 * threads read it without the lock.
 */
#include "foundation/mail/easy_mailer.h"

#include <algorithm>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/settings/secrets.h"
#include "foundation/soap/curl_support.h"
#include "platform/base64.h"

namespace foundation {
namespace {

// Done is shared with the thread, which sets it as its last act, so once it is true a join hardly
// waits.
struct TRunningMailer {
  std::thread Thread;
  std::shared_ptr<std::atomic<bool>> Done;
};

// The running mailers of the process. Its end joins those still running, so that no process
// that mails aborts at exit over a joinable thread, whether or not it called Shutdown.
struct TMailers {
  std::mutex Lock;
  std::list<TRunningMailer> Running;
  std::atomic<bool> Stopping{false};  // no new mailers
  std::atomic<bool> Aborting{false};  // running transfers end

  ~TMailers() { StopAll(std::chrono::milliseconds(TEasyMailer::kExitGraceMs)); }
  void StopAll(std::chrono::milliseconds grace);
};

void TMailers::StopAll(std::chrono::milliseconds grace) {
  std::list<TRunningMailer> running;
  {
    const std::lock_guard guard(Lock);
    Stopping = true;
    // Taking the list away under the lock lets the joins below run without holding it. Stopping,
    // set under the same lock, keeps Resume from adding threads meanwhile.
    running.swap(Running);
  }
  const auto deadline = std::chrono::steady_clock::now() + grace;
  // True for an empty list, so without mailers there is no wait.
  const auto allDone = [&running] {
    return std::all_of(running.begin(), running.end(),
                       [](const TRunningMailer& mailer) { return mailer.Done->load(); });
  };
  while (!allDone() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Transfers still running end when libcurl next calls AbortWhenStopping, so the joins can last
  // somewhat longer than the grace time.
  Aborting = true;
  for (TRunningMailer& mailer : running) mailer.Thread.join();
  Aborting = false;
  Stopping = false;
}

TMailers& Mailers() {
  static TMailers mailers;
  return mailers;
}

// libcurl ends a transfer when its progress function returns a value other than 0.
int AbortWhenStopping(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return Mailers().Aborting ? 1 : 0;
}

// Header values never break the header: CR and LF are dropped.
std::string HeaderValue(const std::string& value) {
  std::string clean;
  for (const char c : value) {
    if (c != '\r' && c != '\n') clean.push_back(c);
  }
  return clean;
}

// A subject beyond ASCII as one RFC 2047 encoded word.
std::string EncodedSubject(const std::string& subject) {
  const std::string clean = HeaderValue(subject);
  for (const char c : clean) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and never
    // pass the test.
    if (static_cast<unsigned char>(c) >= 0x80)
      return "=?UTF-8?B?" + platform::Base64Encode(clean) + "?=";
  }
  return clean;
}

// The colon and square brackets admit a port and a bracketed IPv6 address. Characters such as "/"
// and "@" are left out, as they would add a path or a login to the URL.
bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == ':' || c == '[' || c == ']';
}

// Only a host name or address with an optional port makes the server URL.
bool IsHost(const std::string& host) {
  if (host.empty()) return false;
  for (const char c : host) {
    if (!IsHostChar(c)) return false;
  }
  return true;
}

std::vector<std::string> SplitAddresses(const std::string& list) {
  std::vector<std::string> addresses;
  size_t start = 0;
  // The position may equal the size, as after a closing comma; substr then gives an empty piece,
  // which is dropped like a blank one. The list "a, ,b" gives "a" and "b".
  while (start <= list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    std::string address = HeaderValue(list.substr(start, end - start));
    const auto first = address.find_first_not_of(" \t");
    const auto last = address.find_last_not_of(" \t");
    if (first != std::string::npos) addresses.push_back(address.substr(first, last - first + 1));
    start = end + 1;
  }
  return addresses;
}

struct TMimeDeleter {
  void operator()(curl_mime* mime) const { TCurlLibrary::Shared().MimeFree(mime); }
};

// Without libcurl the mail is not sent, as without a connection.
const TCurlLibrary* LoadedCurl() {
  try {
    return &TCurlLibrary::Shared();
  } catch (const ECurlUnavailable&) {
    return nullptr;
  }
}

}  // namespace

TEasyMailer TEasyMailer::ForLogAccount() {
  TEasyMailer mailer;
  mailer.SmtpHost = TSecrets::Read("MAIL", "SmtpHost");
  mailer.SmtpUser = TSecrets::Read("MAIL", "SmtpUser");
  mailer.SmtpPassword = TSecrets::Read("MAIL", "SmtpPassword");
  mailer.Sender = mailer.SmtpUser;
  mailer.Recipients = mailer.SmtpUser;
  return mailer;
}

bool TEasyMailer::Execute() const {
  // The cheap tests come first, so a disabled mailer, or one without a usable host or recipient,
  // ends before libcurl is asked for.
  if (!SendEnabled || !IsHost(SmtpHost)) return false;
  const std::vector<std::string> recipients = SplitAddresses(Recipients);
  if (recipients.empty()) return false;
  const TCurlLibrary* const lib = LoadedCurl();
  if (lib == nullptr) return false;
  const TCurlHandle handle(lib->EasyInit());
  if (!handle) return false;
  CURL* curl = handle.get();

  TCurlList headers;
  AppendCurlList(headers, "From: " + HeaderValue(Sender));
  AppendCurlList(headers, "To: " + HeaderValue(Recipients));
  AppendCurlList(headers, "Subject: " + EncodedSubject(Subject));
  AppendCurlList(headers, "X-Priority: 3 (Normal)");
  TCurlList rcpt;
  // These are the envelope addresses that the server delivers to; the To header above is only text
  // in the message.
  for (const std::string& address : recipients) AppendCurlList(rcpt, "<" + address + ">");

  std::string html;
  for (const std::string& line : Body) html += line + "\r\n";
  const std::unique_ptr<curl_mime, TMimeDeleter> mime(lib->MimeInit(curl));
  curl_mimepart* part = lib->MimeAddpart(mime.get());
  lib->MimeData(part, html.data(), html.size());
  lib->MimeType(part, "text/html; charset=utf-8");
  lib->MimeEncoder(part, "quoted-printable");

  const std::string url = "smtp://" + SmtpHost;
  const std::string from = "<" + HeaderValue(Sender) + ">";
  lib->EasySetopt(curl, CURLOPT_URL, url.c_str());
  lib->EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
  lib->EasySetopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
  SetSharedCurlOptions(curl, TrustedCertificates);
  if (!SmtpUser.empty()) {
    lib->EasySetopt(curl, CURLOPT_USERNAME, SmtpUser.c_str());
    lib->EasySetopt(curl, CURLOPT_PASSWORD, SmtpPassword.c_str());
  }
  lib->EasySetopt(curl, CURLOPT_MAIL_FROM, from.c_str());
  // libcurl does not copy the two lists or the MIME tree, so rcpt, headers and mime must live
  // until EasyPerform returns.
  lib->EasySetopt(curl, CURLOPT_MAIL_RCPT, rcpt.get());
  lib->EasySetopt(curl, CURLOPT_HTTPHEADER, headers.get());
  lib->EasySetopt(curl, CURLOPT_MIMEPOST, mime.get());
  lib->EasySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
  lib->EasySetopt(curl, CURLOPT_TIMEOUT_MS, kTransferTimeoutMs);
  // libcurl calls the progress function only with NOPROGRESS at 0; otherwise Aborting could not
  // cut a transfer short.
  lib->EasySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib->EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
  return lib->EasyPerform(curl) == CURLE_OK;
}

void TEasyMailer::Resume() const {
  TMailers& mailers = Mailers();
  const std::lock_guard guard(mailers.Lock);
  if (mailers.Stopping) return;
  // Finished threads are joined and dropped here, so the list does not grow with each mail sent.
  // The join has to come before the removal, because destroying a joinable thread ends the
  // process.
  mailers.Running.remove_if([](TRunningMailer& running) {
    if (!*running.Done) return false;
    running.Thread.join();
    return true;
  });
  auto done = std::make_shared<std::atomic<bool>>(false);
  // The lambda holds its own copies of the mailer and the flag pointer. An exception leaving a
  // thread would end the process, hence the catch-all; done is set after it, so that a failed mail
  // counts as finished too.
  mailers.Running.push_back({std::thread([mailer = *this, done] {
                               try {
                                 mailer.Execute();
                               } catch (...) {
                                 // Nothing leaves the mail thread.
                               }
                               *done = true;
                             }),
                             done});
}

void TEasyMailer::Shutdown(std::chrono::milliseconds grace) { Mailers().StopAll(grace); }

}  // namespace foundation
