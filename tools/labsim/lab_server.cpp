/*
 * Answers SOAP calls, plain pages, uploads and control requests on a loopback address and can
 * spoil an answer on purpose. Bind must come before Run; it starts the FTP side, takes the web
 * port and then writes the real address into the records. After the pre-routing check HandleSoap
 * or HandlePage builds an Answer and a journal entry; Deliver asks the fault plan, writes the
 * journal and passes the answer to Serve. Faults are applied that late, so an operation whose
 * answer is lost has still changed the records. Stop sets stopping_, which also ends waits and
 * streams.
 */
#include "lab_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "lab_services.h"
#include "result_writer.h"
#include "soap_call.h"
#include "soap_message.h"
#include "text_codec.h"
#include "whole_number.h"

namespace labsim {
namespace {

// The installers of the version answers and the manuals, as files of the data folder's
// descargas/.
constexpr std::string_view kDownloads = "/pay/descargas/";
// The pictures of the covers (dt_tapas), "tapa_" + id + ".png" of the data folder's pictures/.
constexpr std::string_view kCoverPicture = "/getimagetapa.ashx";
// Where the customer uploads an order package written for the web channel by hand; it lands in
// the FTP side's inbox/.
constexpr std::string_view kUploadPage = "/httpuploads/entrada.aspx";
constexpr std::string_view kUploadField = "fichero";

constexpr std::size_t kMaxRequestBytes = 8u << 20;
// An order package posted on the upload page is a whole album.
constexpr std::size_t kMaxUploadBytes = std::size_t{1} << 30;
// Upper limit of one piece of an oversized answer; stopping_ is looked at before each piece, so a
// stop cuts the stream within 64 KiB.
constexpr std::size_t kOversizeChunk = 64u << 10;
// A slow or hanging answer keeps its worker for the whole wait, so 32 of them at once leave no
// thread for other requests, control requests included.
constexpr int kWorkerThreads = 32;

// Accepts an IPv4 address whose first byte is 127 and the IPv6 loopback address. inet_pton reads
// numeric addresses only, so a host name is refused here; the constructor has already turned
// "localhost" into a number.
bool IsLoopback(const std::string& host) {
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string Timestamp() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm utc{};
  gmtime_r(&now.tv_sec, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  char millis[24];
  std::snprintf(millis, sizeof millis, ".%03ldZ", static_cast<long>(now.tv_nsec / 1000000));
  return std::string(text) + millis;
}

std::string StripQuotes(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
    return text.substr(1, text.size() - 2);
  return text;
}

// A chunked body declares nothing; the library's own cap holds it.
std::size_t DeclaredLength(const httplib::Request& req) {
  const std::string length = req.get_header_value("Content-Length");
  if (length.empty() || length.find_first_not_of("0123456789") != std::string::npos) return 0;
  // Eighteen digits always fit 64 bits, so stoull cannot overflow; a longer number, even one
  // padded with zeros, counts as too large.
  return length.size() > 18 ? SIZE_MAX : std::stoull(length);
}

int PortOf(const sockaddr_storage& addr) {
  if (addr.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(addr).sin_port);
  if (addr.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(addr).sin6_port);
  return -1;
}

// Drops the connection of a request with a TCP reset. The HTTP library keeps the socket to
// itself, so it is found by its ports; disconnecting it (connect to AF_UNSPEC) sends the reset
// while the descriptor stays the library's to close.
void ResetConnection(const httplib::Request& req) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    const int fd = std::atoi(entry.path().filename().c_str());
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    sockaddr_storage local{}, peer{};
    socklen_t local_len = sizeof local, peer_len = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &local_len) != 0 ||
        getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_len) != 0) {
      continue;
    }
    // Both ports must match in this direction: the client's end of the same connection, if it lies
    // in this process, has them swapped and is left alone.
    if (PortOf(local) == req.local_port && PortOf(peer) == req.remote_port) {
      sockaddr unspec{};
      unspec.sa_family = AF_UNSPEC;
      connect(fd, &unspec, sizeof unspec);
      return;
    }
  }
}

// The links page of a distributor (GetLinksId): its <links> record, or an empty one.
std::string LinksPage(LabData& data, const std::string& distributor) {
  const std::lock_guard lock(data.Mutex());
  pugi::xml_document page;
  pugi::xml_node links = page.append_child("links");
  const pugi::xml_node d =
      data.Distributors().find_child_by_attribute("distributor", "id", distributor.c_str());
  for (pugi::xml_node link : d.child("links").children()) links.append_copy(link);
  std::ostringstream out;
  page.save(out, "", pugi::format_raw);
  return out.str();
}

std::string HtmlPage(std::string_view title, std::string_view body = {}) {
  return "<html><head><title>" + std::string(title) + "</title></head><body><h1>" +
         std::string(title) + "</h1>" + std::string(body) + "</body></html>";
}

// The form posts to its own address, query string included.
std::string UploadForm() {
  return HtmlPage("Enviar pedido",
                  "<form method=\"post\" enctype=\"multipart/form-data\" action=\"\">"
                  "<input type=\"file\" name=\"" +
                      std::string(kUploadField) +
                      "\"> <input type=\"submit\" value=\"Enviar\"></form>");
}

// Written beside its final name and renamed, so that the inbox never shows half a package.
void StoreUpload(const std::filesystem::path& folder, const std::string& name,
                 const std::string& bytes) {
  // The part file lies in the same folder, so the rename stays on one file system and replaces an
  // earlier package of that name in one step.
  const std::filesystem::path part = folder / ("." + name + ".part");
  try {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the last buffered bytes, so the check after it also sees a full disk;
    // a failed open ends there too.
    out.close();
    if (!out) throw std::runtime_error("Cannot write " + part.string());
    std::filesystem::rename(part, folder / name);
  } catch (...) {
    std::error_code ignored;
    std::filesystem::remove(part, ignored);
    throw;
  }
}

// The query as sent, with the value of every "pwd" (the customer's password in the customer
// area's address) masked: the journal keeps no password.
std::string QueryOf(const httplib::Request& req) {
  const size_t mark = req.target.find('?');
  if (mark == std::string::npos) return {};
  std::string query = req.target.substr(mark + 1);
  // For "a=1&pwd=xy&b=2" the first round moves start from 0 to 4; there "pwd=" matches, the value
  // at 8 to 9 becomes "***", and start goes to 12, the "b". The step of 8 is four characters of
  // key, three stars and the "&".
  for (size_t start = 0; start < query.size();) {
    const size_t end = std::min(query.find('&', start), query.size());
    if (AsciiLower(query.substr(start, 4)) == "pwd=") {
      query.replace(start + 4, end - start - 4, "***");
      start += 8;
    } else {
      start = end + 1;
    }
  }
  return query;
}

// The target as sent, its query masked.
std::string TargetOf(const httplib::Request& req) {
  const size_t mark = req.target.find('?');
  return mark == std::string::npos ? req.target : req.target.substr(0, mark + 1) + QueryOf(req);
}

std::string DownloadType(std::string_view name) {
  return AsciiLower(std::string(name)).ends_with(".pdf") ? "application/pdf"
                                                         : "application/octet-stream";
}

// Service and operation start empty to fix their place in the line, since ordered_json keeps
// insertion order; handlers fill them later, and a SOAP request refused before its operation is
// known keeps the empty text.
nlohmann::ordered_json NewEntry(const httplib::Request& req) {
  return {{"time", Timestamp()},   {"host", req.get_header_value("Host")},
          {"method", req.method},  {"path", req.path},
          {"query", QueryOf(req)}, {"service", ""},
          {"operation", ""}};
}

// Plain HTTP without certificate and key, HTTPS with both, an exception with one alone. SSLServer
// reports unusable files through is_valid and not by throwing, hence the check.
std::unique_ptr<httplib::Server> MakeServer(const ServerSettings& settings) {
  if (settings.tls_cert.empty() != settings.tls_key.empty())
    throw std::runtime_error("--tls-cert and --tls-key go together");
  if (settings.tls_cert.empty()) return std::make_unique<httplib::Server>();
  auto server =
      std::make_unique<httplib::SSLServer>(settings.tls_cert.c_str(), settings.tls_key.c_str());
  if (!server->is_valid())
    throw std::runtime_error("Cannot use the certificate " + settings.tls_cert.string() +
                             " with the key " + settings.tls_key.string());
  return server;
}

}  // namespace

// The later members are built from settings_, so the class must declare it before them; the order
// written here does not decide that.
LabServer::LabServer(ServerSettings settings)
    : settings_(std::move(settings)),
      data_(settings_.data),
      signer_(RequestSigner::FromSecretsFile(settings_.secrets)),
      journal_(settings_.journal),
      root_status_(settings_.root_status),
      server_(MakeServer(settings_)) {
  if (settings_.host == "localhost") settings_.host = "127.0.0.1";
  for (const FaultRule& rule : settings_.faults) faults_.AddRunRule(rule);
  Route();
}

// Returns the real port, which differs from the setting when that is 0. Nothing is opened before
// the loopback check passes. Run relies on this having succeeded, because it only listens on the
// socket bound here.
int LabServer::Bind() {
  if (!IsLoopback(settings_.host)) {
    throw std::runtime_error("Refusing to listen on " + settings_.host +
                             ": not a loopback address");
  }
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // The library's cap is the upload page's; every other request is held to kMaxRequestBytes
  // before routing.
  server_->set_payload_max_length(kMaxUploadBytes);
  // Idle keep-alive connections hold a worker, and a stop waits for every worker.
  server_->set_keep_alive_timeout(1);
  if (settings_.ftp_port >= 0) StartFtp();
  int port = settings_.port;
  if (port == 0) {
    port = server_->bind_to_any_port(settings_.host);
    if (port < 0) throw std::runtime_error("Cannot bind to " + settings_.host);
  } else if (!server_->bind_to_port(settings_.host, port)) {
    throw std::runtime_error("Cannot bind to " + settings_.host + ":" + std::to_string(port));
  }
  // The pages the records name are this server's, whatever port it runs on.
  const bool v6 = settings_.host.find(':') != std::string::npos;
  // Only now is a port chosen by the system known. An IPv6 host gets brackets, since its own
  // colons would run into the port's.
  data_.SetWebAddress(std::string(settings_.tls_cert.empty() ? "http://" : "https://") +
                      (v6 ? "[" + settings_.host + "]" : settings_.host) + ":" +
                      std::to_string(port));
  return port;
}

std::filesystem::path LabServer::FtpRoot() const {
  return settings_.ftp_root.empty() ? settings_.data / "ftp" : settings_.ftp_root;
}

// One record can give two accounts: one on albums without the write flag and one on inbox with it,
// the folder ReceiveUpload also stores into. A record lacking one of the user elements yields no
// account for it.
void LabServer::StartFtp() {
  const std::filesystem::path root = FtpRoot();
  std::vector<FtpAccount> accounts;
  for (pugi::xml_node record : data_.Ftp().children()) {
    const auto add = [&](const char* user, const char* password, const char* folder, bool write) {
      if (record.child(user))
        accounts.push_back(
            {record.child_value(user), record.child_value(password), root / folder, write});
    };
    add("usr_albums", "pwd_albums", "albums", false);
    add("usr_input", "pwd_input", "inbox", true);
  }
  ftp_ = std::make_unique<FtpServer>(settings_.host, std::move(accounts), settings_.ftp_faults,
                                     [this](const std::string& user, const std::string& line) {
                                       journal_.Write({{"ftp_user", user}, {"ftp", line}});
                                     });
  ftp_port_ = ftp_->Start(settings_.ftp_port);
  data_.SetFtpAddress(settings_.host + ":" + std::to_string(ftp_port_));
}

void LabServer::Run() {
  {
    std::lock_guard lock(stop_mutex_);
    // A Stop that came first wins, and the loop never starts. running_ is set under the same lock,
    // so either Stop is seen here or it finds running_ true.
    if (stopping_) return;
    running_ = true;
  }
  server_->listen_after_bind();
  running_ = false;
}

void LabServer::Stop() {
  {
    std::lock_guard lock(stop_mutex_);
    // Set under the mutex, so that a thread in Wait cannot miss the notification between checking
    // the flag and falling asleep.
    stopping_ = true;
  }
  stop_cv_.notify_all();
  // The library ignores a stop that comes before its loop has started.
  for (int i = 0; i < 1000 && running_ && !server_->is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  server_->stop();
  if (ftp_) ftp_->Stop();
}

// True when the whole delay passed, false when Stop cut it short or came before; the lock is
// released while waiting, so waiters do not block one another.
bool LabServer::Wait(std::chrono::milliseconds delay) {
  std::unique_lock lock(stop_mutex_);
  return !stop_cv_.wait_for(lock, delay, [this] { return stopping_; });
}

void LabServer::Route() {
  // Control requests carry their parameters in the query and are answered before any body is
  // read, so that one sent without a body is carried out all the same.
  server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // A declared 9 MiB is refused for a service but let through for the upload page, where the
    // library's cap of 1 GiB applies. The refused body stays unread, so the connection is closed.
    if (AsciiLower(req.path) != kUploadPage && DeclaredLength(req) > kMaxRequestBytes) {
      res.status = 413;
      res.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    if (!req.path.starts_with("/labsim/")) return httplib::Server::HandlerResponse::Unhandled;
    // An unread body must not be taken for the connection's next request.
    const std::string length = req.get_header_value("Content-Length");
    if ((!length.empty() && length != "0") || req.has_header("Transfer-Encoding"))
      res.set_header("Connection", "close");
    HandleControl(req, res);
    return httplib::Server::HandlerResponse::Handled;
  });
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    for (const ServiceDef& service : LabServices()) {
      // Service paths are compared with the lowered path, so the table must hold them in lower
      // case. A POST to none of them goes on to HandlePage, which takes uploads.
      if (AsciiLower(req.path) == service.path) return HandleSoap(service, req, res);
    }
    HandlePage(req, res);
  });
  server_->Get(
      ".*", [this](const httplib::Request& req, httplib::Response& res) { HandlePage(req, res); });
}

// Control throws out_of_range for an unknown request; it must be caught first, being itself a
// std::exception, or the answer would be 400 and not 404.
void LabServer::HandleControl(const httplib::Request& req, httplib::Response& res) {
  try {
    res.set_content(Control(req) + "\n", "text/plain");
  } catch (const std::out_of_range& e) {
    res.status = 404;
    res.set_content(std::string(e.what()) + "\n", "text/plain");
  } catch (const std::exception& e) {
    res.status = 400;
    res.set_content(std::string(e.what()) + "\n", "text/plain");
  }
}

std::string LabServer::Control(const httplib::Request& req) {
  if (req.method == "GET" && req.path == "/labsim/ping") return "labsim is running";
  if (req.method == "DELETE" && req.path == "/labsim/fault")
    return "cleared " + std::to_string(faults_.ClearRequestRules()) + " pending fault switches";
  if (req.method == "POST" && req.path == "/labsim/fault") {
    FaultRule rule;
    rule.mode = FaultPlan::ParseMode(req.get_param_value("mode"));
    rule.operation = req.get_param_value("operation");
    // No count means 1. A count of 3 is stored as 3, and 0 becomes -1, which stands for "until
    // cleared"; the upper bound keeps the cast to int from overflowing.
    const long long count = req.has_param("count")
                                ? ParseWholeNumber("count", req.get_param_value("count"), 0,
                                                   std::numeric_limits<int>::max())
                                : 1;
    rule.remaining = count > 0 ? static_cast<int>(count) : -1;
    faults_.AddRequestRule(rule);
    return "fault " + std::string(FaultModeName(rule.mode)) + " set for " +
           (rule.operation.empty() ? std::string("every request")
                                   : "requests of " + rule.operation) +
           (count > 0 ? ", the next " + std::to_string(count) : std::string(", until cleared"));
  }
  if (req.method == "POST" && req.path == "/labsim/root") {
    const int status =
        static_cast<int>(ParseWholeNumber("status", req.get_param_value("status"), 0, 999));
    if (status != 200 && status != 403 && status != 404)
      throw std::runtime_error("status must be 200, 403 or 404, not " + std::to_string(status));
    root_status_ = status;
    return "the root page answers " + std::to_string(status);
  }
  throw std::out_of_range("unknown control request " + req.method + " " + req.path);
}

void LabServer::HandlePage(const httplib::Request& req, httplib::Response& res) {
  nlohmann::ordered_json entry = NewEntry(req);
  // The same text goes to Deliver as the operation, so the fault plan is asked about "GET /" the
  // way it is about a SOAP operation.
  entry["operation"] = req.method + " " + req.path;
  Answer answer;
  answer.content_type = "text/html; charset=utf-8";
  const std::string path = AsciiLower(req.path);
  const auto service = std::find_if(LabServices().begin(), LabServices().end(),
                                    [&](const ServiceDef& s) { return s.path == path; });
  if (path == kUploadPage) {
    answer = req.method == "POST" ? ReceiveUpload(req, entry) : Answer::Html(200, UploadForm());
  } else if (req.method != "GET") {
    answer.status = 404;
  } else if (path == "/") {
    answer.status = root_status_;
  } else if (path == "/webservices/folianto.asmx/getlinksid") {
    answer.content_type = "text/xml; charset=utf-8";
    answer.body = LinksPage(data_, req.get_param_value("idProfesional"));
  } else if (service != LabServices().end()) {
    entry["service"] = service->name;
    answer.body = HtmlPage(service->name);
  } else if (path == kCoverPicture) {
    const std::string id = req.get_param_value("id");
    // Digits only, so "12" asks for "tapa_12.png"; an empty id or one with other characters is a
    // 404 without a look at the disk.
    const bool number = !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
    const std::optional<std::string> picture =
        number ? data_.Picture("tapa_" + id + ".png") : std::nullopt;
    Provide(answer, picture, "image/png");
  } else if (path.starts_with(kDownloads)) {
    // Tested before the customer area below, whose prefix "/pay/" also covers it. The name is cut
    // from the path as sent; one with a further folder in it is turned down by Download and ends
    // as 404.
    const std::string name = req.path.substr(kDownloads.size());
    Provide(answer, data_.Download(name), DownloadType(name));
  } else if (path == "/pay/" || path.starts_with("/pay/")) {
    // The customer area's address as sent, to show how its values were encoded.
    entry["target"] = TargetOf(req);
    answer.body = HtmlPage("Area de cliente");
  } else {
    answer.status = 404;
  }
  // Branches that set a status alone, such as the root page and a missing picture, get their text
  // here.
  if (answer.body.empty()) {
    answer.body = HtmlPage(answer.status == 200   ? "Lab"
                           : answer.status == 403 ? "Forbidden"
                                                  : "Not Found");
  }
  Deliver(std::move(entry), req.method + " " + req.path, std::move(answer), req, res);
}

// Without a file only the status changes: type and body stay, so HandlePage puts its HTML page in.
void LabServer::Provide(Answer& answer, const std::optional<std::string>& file,
                        std::string content_type) {
  if (!file) {
    answer.status = 404;
    return;
  }
  answer.content_type = std::move(content_type);
  answer.body = *file;
}

// Checks the form field, then the name, and only then stores. Name and size are entered before the
// store, so a failed one is journaled with them and its error.
LabServer::Answer LabServer::ReceiveUpload(const httplib::Request& req,
                                           nlohmann::ordered_json& entry) {
  const std::string field(kUploadField);
  if (!req.has_file(field))
    return Answer::Html(400, HtmlPage("Falta el fichero", "<p>Elija el fichero del pedido.</p>"));
  const httplib::MultipartFormData file = req.get_file_value(field);
  // Internet Explorer sends the whole path of the file on the customer's disk.
  const std::string name = file.filename.substr(file.filename.find_last_of("/\\") + 1);
  // For "C:\pedidos\album.zip" the name is "album.zip"; without a separator find_last_of gives
  // npos, and npos + 1 is 0, the whole name. A path ending in a separator leaves an empty name,
  // refused here.
  if (!IsPlainFileName(name)) return Answer::Html(400, HtmlPage("Nombre de fichero no válido"));
  entry["upload"] = name;
  entry["bytes"] = file.content.size();
  try {
    StoreUpload(FtpRoot() / "inbox", name, file.content);
  } catch (const std::exception& e) {
    entry["fault"] = e.what();
    return Answer::Html(500, HtmlPage("No se pudo guardar el pedido"));
  }
  return Answer::Html(200, HtmlPage("Pedido recibido", "<p>" + std::to_string(file.content.size()) +
                                                           " bytes recibidos.</p>"));
}

void LabServer::HandleSoap(const ServiceDef& service, const httplib::Request& req,
                           httplib::Response& res) {
  nlohmann::ordered_json entry = NewEntry(req);
  entry["service"] = service.name;
  Answer answer = AnswerSoap(service, req, entry);
  const std::string operation = entry["operation"].get<std::string>();
  Deliver(std::move(entry), operation, std::move(answer), req, res);
}

// The checks run from the outside in: media type, envelope, operation, SOAPAction, then Check with
// the signer. The first failure ends the call before the handler can touch the records.
LabServer::Answer LabServer::AnswerSoap(const ServiceDef& service, const httplib::Request& req,
                                        nlohmann::ordered_json& entry) {
  Answer answer;
  if (req.get_header_value("Content-Type").find("text/xml") == std::string::npos) {
    answer.status = 415;
    answer.content_type = "text/plain";
    answer.body = "A SOAP 1.1 request is sent as text/xml\n";
    entry["fault"] = "Unsupported media type";
    return answer;
  }
  try {
    const SoapRequest request = ParseSoapRequest(req.body);
    entry["operation"] = request.operation;
    // Set before the lookup, so a fault answer also carries them; Serve builds the oversized
    // envelope from them.
    answer.soap_ns = service.ns;
    answer.soap_operation = request.operation;
    const OperationDef* op = request.ns == service.ns ? service.Find(request.operation) : nullptr;
    if (op == nullptr) {
      throw SoapFault(SoapFault::Code::Client, "Unknown operation {" + request.ns + "}" +
                                                   request.operation + " of " +
                                                   std::string(service.name));
    }
    const SoapCall call(*op, request);
    // Entered before the two checks below, so that a refused call shows its arguments too.
    entry["args"] = nlohmann::ordered_json::object();
    for (const auto& [name, value] : call.Logged()) entry["args"][name] = value;
    const std::string action = StripQuotes(req.get_header_value("SOAPAction"));
    if (action != std::string(service.ns) + std::string(op->name)) {
      throw SoapFault(SoapFault::Code::Client,
                      "SOAPAction \"" + action + "\" does not name " + std::string(op->name));
    }
    call.Check(signer_);
    SoapAnswer soap(service.ns, op->name);
    {
      // The handler runs wholly under the data lock, so operations are carried out one at a time;
      // it must not call LabData methods that take the lock again.
      std::lock_guard lock(data_.Mutex());
      ResultWriter out(soap.Response(), op->name);
      op->handler(call, data_, out);
    }
    // Reached only when the handler returned, so a half-written result is dropped and the caller
    // gets a fault.
    answer.body = soap.Text();
  } catch (const SoapFault& fault) {
    answer.status = 500;
    answer.body = FaultEnvelope(fault.code(), fault.what());
    entry["fault"] = fault.what();
  } catch (const std::exception& e) {
    answer.status = 500;
    answer.body = FaultEnvelope(SoapFault::Code::Server, e.what());
    entry["fault"] = e.what();
  }
  return answer;
}

void LabServer::Deliver(nlohmann::ordered_json entry, const std::string& operation, Answer answer,
                        const httplib::Request& req, httplib::Response& res) {
  const FaultMode mode = faults_.Take(operation);
  if (mode != FaultMode::None) entry["injected"] = FaultModeName(mode);
  // A reset or hanging request gets no answer, so its line has no status. Writing before Serve
  // puts the line in the journal at the start of a slow or hanging wait, not at its end.
  if (mode != FaultMode::Reset && mode != FaultMode::Hang) {
    entry["status"] = mode == FaultMode::Http500 ? 500 : answer.status;
  }
  journal_.Write(std::move(entry));
  Serve(mode, std::move(answer), req, res);
}

void LabServer::Serve(FaultMode mode, Answer answer, const httplib::Request& req,
                      httplib::Response& res) {
  switch (mode) {
    case FaultMode::Slow:
      // A stop during the delay drops the connection, so the worker does not hold up the stop.
      if (!Wait(settings_.slow_delay)) return ResetConnection(req);
      [[fallthrough]];
    case FaultMode::None:
      res.status = answer.status;
      res.set_content(answer.body, answer.content_type.c_str());
      return;
    case FaultMode::Http500:
      res.status = 500;
      res.set_content(FaultEnvelope(SoapFault::Code::Server, "Simulated server failure"),
                      "text/xml; charset=utf-8");
      return;
    case FaultMode::Malformed:
      // Cut inside the envelope, so that the answer can never be well-formed.
      res.status = answer.status;
      // A body of 100 bytes becomes its first 50 and an opening angle bracket that nothing
      // follows.
      res.set_content(answer.body.substr(0, answer.body.size() / 2) + "<",
                      answer.content_type.c_str());
      return;
    case FaultMode::Hang:
      Wait(settings_.hang_limit);
      [[fallthrough]];
    case FaultMode::Reset:
      ResetConnection(req);
      return;
    case FaultMode::Oversized:
      break;
  }
  // A well-formed answer far larger than any client should accept, streamed.
  std::string prefix = "<html><body>", suffix = "</body></html>";
  if (!answer.soap_operation.empty()) {
    const std::string& op = answer.soap_operation;
    prefix = "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope xmlns:soap=\"" +
             std::string(kSoapEnvelopeNs) + "\"><soap:Body><" + op + "Response xmlns=\"" +
             answer.soap_ns + "\"><" + op + "Result>";
    suffix = "</" + op + "Result></" + op + "Response></soap:Body></soap:Envelope>";
  }
  // Never less than the frame itself, or total - suffix.size() below would cut into the prefix or
  // wrap around.
  const std::size_t total = std::max(settings_.oversize_bytes, prefix.size() + suffix.size());
  res.status = 200;
  // The library calls this with a rising offset until total bytes are sent, after Serve has
  // returned, which is why the texts are captured by value. Returning false breaks the answer off.
  res.set_content_provider(total, answer.content_type.c_str(),
                           [this, prefix, suffix, total](std::size_t offset, std::size_t length,
                                                         httplib::DataSink& sink) {
                             {
                               std::lock_guard lock(stop_mutex_);
                               if (stopping_) return false;
                             }
                             std::string chunk;
                             const std::size_t end = offset + std::min(length, kOversizeChunk);
                             for (std::size_t pos = offset; pos < end; ++pos) {
                               // For a page the prefix has 12 bytes and the suffix 14: with a
                               // total of 100, positions 0 to 11 are prefix, 12 to 85 are "A" and
                               // 86 to 99 are suffix.
                               if (pos < prefix.size()) {
                                 chunk += prefix[pos];
                               } else if (pos >= total - suffix.size()) {
                                 chunk += suffix[pos - (total - suffix.size())];
                               } else {
                                 chunk += 'A';
                               }
                             }
                             sink.write(chunk.data(), chunk.size());
                             return true;
                           });
}

}  // namespace labsim
