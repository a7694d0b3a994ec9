#pragma once

#include <filesystem>

#include "order/upload/package_sink.h"
#include "platform/safe_file.h"

namespace order {

// The package as one local file, written through platform::TSafeFile: until Commit an older
// file of that name stays as it was, and a failure leaves it so.
class TLocalPackageSink final : public IPackageSink {
 public:
  explicit TLocalPackageSink(const std::filesystem::path& target) : FFile(target) {}

  void BeginPart() override {}
  void Write(const char* data, size_t size) override { FFile.Write(data, size); }
  void EndPart(uint32_t) override {}
  void Commit() override { FFile.Commit(); }

 private:
  platform::TSafeFile FFile;
};

}  // namespace order
