#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace sources {

// Raised when a collection cannot be fetched.
class EDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fetches a collection's zip over HTTP or HTTPS (redirects followed), at most maxBytes.
class ICollectionDownload {
 public:
  virtual ~ICollectionDownload() = default;
  // The announced length, -1 when the server does not say (or cannot be asked).
  virtual int64_t Length(const std::string& address) = 0;
  // Writes the body into the file; onBytes gets each chunk's size.
  virtual void Get(const std::string& address, const std::filesystem::path& file,
                   const std::function<void(int64_t bytes)>& onBytes) = 0;
};

// The libcurl one.
class THttpCollectionDownload : public ICollectionDownload {
 public:
  explicit THttpCollectionDownload(uint64_t maxBytes) : FMaxBytes(maxBytes) {}
  int64_t Length(const std::string& address) override;
  void Get(const std::string& address, const std::filesystem::path& file,
           const std::function<void(int64_t bytes)>& onBytes) override;

 private:
  uint64_t FMaxBytes;
};

}  // namespace sources
