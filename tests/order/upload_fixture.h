#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "installation_fixture.h"
#include "order/upload/pack2prod.h"
#include "order/upload/packet_queue.h"
#include "platform/queued_dispatcher.h"
#include "support/temp_dir.h"

namespace order {

// When a test stops its upload: never, at the finishing call (the export failed), or as soon
// as the first image is reported sent (the customer cancels during a transfer).
enum class TAbortAt { Never, Finish, FirstImage };

// What an upload told its window and left behind.
struct TUploadResult {
  struct TPost {
    int Message;
    int64_t First;
    int64_t Second;
  };
  bool Success = false;
  bool ErrorFlag = false;
  uint32_t CrcRegister = 0;
  bool VerifiesCrc = false;
  std::vector<TPacket> Sent;
  std::vector<std::string> Errors;
  std::vector<TPost> Posts;
  std::string Log;

  bool Logged(const std::string& part) const { return Log.find(part) != std::string::npos; }
  std::vector<int> Messages() const;
};

// An order's files in a work folder: production images, "album.def", "thumbs.zip" and
// "FONTS.DAT", and an upload run with the main thread pumped until it ends.
class UploadFixture {
 public:
  static constexpr const char* kDistributor = "DIST7";
  static constexpr const char* kOrder = "4711";

  UploadFixture();

  TPack2ProdFiles Files() const;
  TPackageTexts Texts(const std::string& orderNumber = kOrder) const;
  // Writes n images of varied bytes, sizes from `size` up.
  void AddImages(int n, size_t size = 70000);
  std::filesystem::path Work() const { return work_.path(); }
  std::filesystem::path Joined() const { return work_ / "send.nvb3"; }
  // Every file the upload takes, in the package's order, with its directory folder.
  std::vector<std::pair<std::filesystem::path, std::string>> PackageFiles() const;

  static TUploadTimings FastTimings();
  // Runs an upload of the images to the end.
  TUploadResult Run(bool localMode, std::optional<TOrderFtpAccount> account,
                    const TPackageTexts& texts, TAbortAt abort = TAbortAt::Never,
                    const TUploadTimings& timings = FastTimings());
  TUploadResult Run(bool localMode, std::optional<TOrderFtpAccount> account = {}) {
    return Run(localMode, std::move(account), Texts());
  }

 private:
  foundation::TestInstallation installation_;
  testsupport::TempDir work_;
  std::vector<TFileSaved> images_;
};

// Reads a compiled package on its own terms, from its end.
struct TReadPackage {
  struct TRecord {
    int64_t Size;
    std::string Name;
    std::string Folder;
    std::string Data;
  };
  int64_t Count = 0;
  std::vector<std::string> Texts;  // the six fields as stored (11 bytes each)
  int64_t HeaderSize = 0;
  uint32_t StoredRegister = 0;
  std::vector<TRecord> Records;

  // Raises std::runtime_error when the bytes do not hold a whole package.
  static TReadPackage Parse(const std::string& bytes);
};

// The definition inside an "album.zef" record, through the package password; folder takes a
// scratch copy.
std::string ZippedDefinition(const std::string& zef, const std::filesystem::path& folder);

}  // namespace order
