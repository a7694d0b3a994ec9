/*
 * Provides a local HTTP server for download tests. Zips are read into memory by name, and a
 * request under /col/ is answered from that map. The server runs on its own thread from
 * construction to destruction.
 */
#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "support/files.h"

namespace sources {

// Serves zips from memory on a free loopback port; other paths answer 404.
class TZipServer {
 public:
  TZipServer() {
    server_.Get(R"(/col/(.+))",
                [this](const httplib::Request& request, httplib::Response& response) {
                  const auto found = files_.find(request.matches[1]);
                  if (found == files_.end()) {
                    response.status = 404;
                    return;
                  }
                  response.set_content(found->second, "application/zip");
                });
    // Binding comes before the thread starts, so the port is known by the time Address needs it.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TZipServer() {
    // Stopping must come first: the thread returns only when listening ends, so join would
    // otherwise wait forever.
    server_.stop();
    thread_.join();
  }
  // Call this before requesting the name; the handler reads the map from server threads without a
  // lock.
  void Serve(const std::string& name, const std::filesystem::path& zip) {
    files_[name] = testsupport::ReadFileBytes(zip);
  }
  std::string Address(const std::string& name) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/col/" + name;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::map<std::string, std::string> files_;
};

}  // namespace sources
