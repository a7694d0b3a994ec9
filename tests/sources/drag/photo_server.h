#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace sources {

// A web photo feed on a free loopback port: "/foto.jpg" answers the photo it is given, "/lenta"
// the same after a pause, anything else 404. It counts the requests.
class TPhotoServer {
 public:
  TPhotoServer() {
    server_.Get("/foto.jpg", [this](const httplib::Request&, httplib::Response& response) {
      ++requests_;
      response.set_content(photo_, "image/jpeg");
    });
    server_.Get("/lenta", [this](const httplib::Request&, httplib::Response& response) {
      ++requests_;
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      response.set_content(photo_, "image/jpeg");
    });
    server_.set_error_handler([this](const httplib::Request&, httplib::Response&) { ++requests_; });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TPhotoServer() {
    server_.stop();
    thread_.join();
  }
  TPhotoServer(const TPhotoServer&) = delete;
  TPhotoServer& operator=(const TPhotoServer&) = delete;

  void Serve(std::string photo) { photo_ = std::move(photo); }
  std::string Address(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests() const { return requests_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string photo_;
  std::atomic<int> requests_{0};
};

}  // namespace sources
