#pragma once

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sources/map/map_view.h"

namespace sources {

// The model's tests use 86 characters as the accepted length and expect 85 to be refused.
inline const std::string kMapTestKey(86, 'k');

// Records what the window asks of its web view; its picture is a plain 40 x 30 bitmap.
class TFakeMapView : public IMapView {
 public:
  void WriteHtml(const std::string& html, const std::string& base) override {
    pages.push_back(html);
    baseAddress = base;
  }
  void RunJavaScript(const std::string& code) override { scripts.push_back(code); }
  bool Grab(platform::TBitmap32& picture) override {
    // With showing off, the picture is left untouched and the caller must go by the result.
    if (!showing) return false;
    picture.SetSize(40, 30);
    picture.Clear(0xFF20A040);
    return true;
  }
  std::vector<std::string> pages;
  std::string baseAddress;
  std::vector<std::string> scripts;
  bool showing = true;
};

// The geocoding service on a free loopback port: answers each request with `answer` and keeps
// the place it was asked for.
class TGeocodeServer {
 public:
  // The port is known once bound, before the thread starts, so Address() is valid as soon as the
  // constructor returns.
  TGeocodeServer() {
    server_.Get("/maps/geo", [this](const httplib::Request& request, httplib::Response& r) {
      // Requests arrive on server threads while the test reads and sets values on its own, so each
      // access takes the lock and the getters return copies.
      std::lock_guard lock(mutex_);
      places_.push_back(request.get_param_value("q"));
      keys_.push_back(request.get_param_value("key"));
      r.set_content(answer_, "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TGeocodeServer() {
    // Stopping makes the listening call return; without it the join would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string Address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/maps/geo"; }
  void SetAnswer(std::string answer) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(answer);
  }
  std::vector<std::string> Places() {
    std::lock_guard lock(mutex_);
    return places_;
  }
  std::vector<std::string> Keys() {
    std::lock_guard lock(mutex_);
    return keys_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::string answer_ = "200,6,40.4167754,-3.7037902";
  std::vector<std::string> places_;
  std::vector<std::string> keys_;
};

}  // namespace sources
