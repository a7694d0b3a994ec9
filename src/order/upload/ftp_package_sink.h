#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "order/upload/package_sink.h"
#include "order/upload/packet.h"

namespace platform {
class TFileStream;
}

namespace order {

class TOrderFtp;

// The package as numbered streams in the order folder: each part is gathered in a nameless
// file of the work folder (nothing is left behind) and sent from there.
class TFtpPackageSink final : public IPackageSink {
 public:
  TFtpPackageSink(TOrderFtp& ftp, std::filesystem::path workFolder);
  ~TFtpPackageSink() override;

  // Each stream the server took.
  std::function<void(const TPacket&)> OnSent;

  void BeginPart() override;
  void Write(const char* data, size_t size) override;
  void EndPart(uint32_t crc) override;
  void Commit() override {}

 private:
  TOrderFtp& FFtp;
  std::filesystem::path FWorkFolder;
  std::unique_ptr<platform::TFileStream> FPart;
};

}  // namespace order
