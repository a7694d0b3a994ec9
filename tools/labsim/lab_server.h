#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fault_plan.h"
#include "ftp_server.h"
#include "journal.h"
#include "lab_data.h"
#include "request_signer.h"
#include "soap_operation.h"

namespace labsim {

struct ServerSettings {
  std::filesystem::path data;
  std::filesystem::path secrets;
  std::filesystem::path journal;   // empty: no journal
  std::string host = "127.0.0.1";  // a loopback address
  int port = 8089;                 // 0: a free port
  int root_status = 200;           // answer of GET / : 200, 403 or 404
  std::chrono::milliseconds slow_delay{3000};
  std::chrono::milliseconds hang_limit{60000};
  std::size_t oversize_bytes = 64u << 20;
  std::vector<FaultRule> faults;
  // Both set: HTTPS with this certificate and key (PEM files).
  std::filesystem::path tls_cert;
  std::filesystem::path tls_key;
  // The FTP side: off when the port is below 0 (0 picks a free one). Its root holds "albums"
  // (the template tree, read-only, for the usr_albums accounts of ftp.xml) and "inbox" (the
  // upload inbox, writable, for the usr_input accounts).
  int ftp_port = -1;
  std::filesystem::path ftp_root;  // empty: the data folder's "ftp"
  FtpFaults ftp_faults;
};

// The lab's web services on one loopback address: SOAP endpoints, plain pages, and a control
// endpoint (/labsim/...) through which tests switch faults per request.
class LabServer {
 public:
  explicit LabServer(ServerSettings settings);

  // Binds the listening socket; returns the port. Throws when the address is not loopback or
  // the port cannot be bound.
  int Bind();
  // The FTP side's port after Bind; 0 when it is off.
  int FtpPort() const { return ftp_port_; }
  // The address listened on, "localhost" written as 127.0.0.1.
  const std::string& Host() const { return settings_.host; }
  // Serves until Stop.
  void Run();
  // Safe from any thread; wakes hanging answers.
  void Stop();

 private:
  struct Answer {
    int status = 200;
    std::string body;
    std::string content_type = "text/xml; charset=utf-8";
    std::string soap_ns, soap_operation;  // for the oversized answer

    static Answer Html(int status, std::string body) {
      Answer answer;
      answer.status = status;
      answer.body = std::move(body);
      answer.content_type = "text/html; charset=utf-8";
      return answer;
    }
  };

  // A file's bytes as the answer, or 404 (with the usual page) when there is none.
  static void Provide(Answer& answer, const std::optional<std::string>& file,
                      std::string content_type);

  void Route();
  void HandleSoap(const ServiceDef& service, const httplib::Request& req, httplib::Response& res);
  void HandlePage(const httplib::Request& req, httplib::Response& res);
  void HandleControl(const httplib::Request& req, httplib::Response& res);
  // A package posted to the web upload page, stored in the inbox.
  Answer ReceiveUpload(const httplib::Request& req, nlohmann::ordered_json& entry);
  // Carries out a control request and says what it did; throws for a bad one.
  std::string Control(const httplib::Request& req);
  Answer AnswerSoap(const ServiceDef& service, const httplib::Request& req,
                    nlohmann::ordered_json& entry);
  void Deliver(nlohmann::ordered_json entry, const std::string& operation, Answer answer,
               const httplib::Request& req, httplib::Response& res);
  void Serve(FaultMode mode, Answer answer, const httplib::Request& req, httplib::Response& res);
  // Waits up to the delay; false when the server is stopping.
  bool Wait(std::chrono::milliseconds delay);
  std::filesystem::path FtpRoot() const;
  void StartFtp();

  ServerSettings settings_;
  LabData data_;
  RequestSigner signer_;
  Journal journal_;
  FaultPlan faults_;
  std::atomic<int> root_status_;
  std::unique_ptr<httplib::Server> server_;
  std::unique_ptr<FtpServer> ftp_;
  int ftp_port_ = 0;

  std::mutex stop_mutex_;
  std::condition_variable stop_cv_;
  bool stopping_ = false;
  std::atomic<bool> running_{false};
};

}  // namespace labsim
