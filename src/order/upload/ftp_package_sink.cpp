/*
 * Gathers each package part in an anonymous work file and uploads it as one stream when the part
 * ends.
 */
#include "order/upload/ftp_package_sink.h"

#include "order/upload/order_ftp.h"
#include "platform/file_stream.h"

namespace order {

TFtpPackageSink::TFtpPackageSink(TOrderFtp& ftp, std::filesystem::path workFolder)
    : FFtp(ftp), FWorkFolder(std::move(workFolder)) {}

TFtpPackageSink::~TFtpPackageSink() = default;

void TFtpPackageSink::BeginPart() {
  FPart = std::make_unique<platform::TFileStream>(FWorkFolder, platform::TFileMode::fmAnonymous);
}

void TFtpPackageSink::Write(const char* data, size_t size) { FPart->WriteBuffer(data, size); }

void TFtpPackageSink::EndPart(uint32_t crc) {
  // Taking the file out of FPart releases it on return or on an exception, leaving FPart empty
  // until the next BeginPart.
  const std::unique_ptr<platform::TFileStream> part = std::move(FPart);
  const TPacket sent = FFtp.PutStream(*part, crc);
  if (OnSent) OnSent(sent);
}

}  // namespace order
