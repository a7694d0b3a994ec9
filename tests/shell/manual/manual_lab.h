#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "shell_fixture.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {

// A small PDF written byte by byte: one empty page, and the document information with the
// given modification date text (none when empty).
inline std::string SmallPdf(const std::string& modDate) {
  std::string pdf = "%PDF-1.4\n";
  pdf += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
  pdf += "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n";
  pdf += "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>\nendobj\n";
  pdf += "4 0 obj\n<< /Producer (test)" +
         (modDate.empty() ? std::string() : " /ModDate (" + modDate + ")") + " >>\nendobj\n";
  pdf += "trailer\n<< /Size 5 /Root 1 0 R /Info 4 0 R >>\n%%EOF\n";
  return pdf;
}

// Two lab stand-ins on one data folder: one serves the manual of distributor 2051 from
// descargas/, the other answers getVersionManual with that file's address, version text and
// size, or with what the test puts (a path beginning with "/": that path on the file server, as
// an address without its scheme).
class ManualLab {
 public:
  static constexpr const char* kVersion = "D:20240131120000+01'00'";

  explicit ManualLab(testsupport::LabsimOptions options, const std::string& url = "",
                     int64_t size = -1) {
    std::filesystem::copy(options.data, data_.path(), std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(data_ / "descargas");
    testsupport::WriteFileBytes(data_ / "descargas" / "manual.pdf", Manual());
    options.data = data_.path();
    files_ = std::make_unique<testsupport::LabsimServer>(options);
    testsupport::WriteFileBytes(data_ / "versions.xml",
                                "<versions><checkManual distribuidor=\"2051\"><url_manual>" +
                                    (url.empty() ? FileUrl("manual.pdf") : url) +
                                    "</url_manual><version>" + kVersion +
                                    "</version><file_size_bytes>" +
                                    std::to_string(size < 0 ? int64_t(Manual().size()) : size) +
                                    "</file_size_bytes></checkManual></versions>");
    options.journal = data_ / "journal.jsonl";
    service_ = std::make_unique<testsupport::LabsimServer>(options);
  }

  static std::string Manual() { return SmallPdf(kVersion); }
  // An address on the file server: descargas/ under "/pay/descargas/", any other "/pay/" path
  // an HTML page with status 200, anything else a 404 page.
  std::string FileUrl(const std::string& name) const {
    return files_->BaseUrl() + "/pay/descargas/" + name;
  }
  std::string FilePage(const std::string& path) const { return files_->BaseUrl() + path; }
  std::string FileHost() const { return files_->HostPort(); }
  testsupport::LabsimServer& Service() { return *service_; }
  const testsupport::LabsimServer& Service() const { return *service_; }

 private:
  std::string Address(const std::string& url) const {
    if (url.empty()) return FileUrl("manual.pdf");
    return url.starts_with("/") ? files_->HostPort() + url : url;
  }

  testsupport::TempDir data_;
  std::unique_ptr<testsupport::LabsimServer> files_;
  std::unique_ptr<testsupport::LabsimServer> service_;
};

}  // namespace shell
