/*
 * Holds a product's variants and drives the download of its template file. The FTP fields are
 * filled first; StartDownload then hands them, with the target path, to an import that runs on its
 * own thread. The import's events come back through the album's handlers, and DownloadEnded
 * records the outcome.
 */
#include "shell/catalogue/album.h"

#include "foundation/ftp/ftp_host.h"
#include "platform/contained_path.h"
#include "shell/download/import_c.h"

namespace shell {

TAlbum::TAlbum(std::string distributorId, std::filesystem::path templatesFolder,
               std::filesystem::path cacheFolder)
    : CacheFolder(std::move(cacheFolder)),
      DistributorId(std::move(distributorId)),
      TemplatesFolder(std::move(templatesFolder)) {}

// Variants are held by pointer, so the returned reference stays valid when the list grows or is
// sorted.
TSubAlbum& TAlbum::AddVariant() {
  Variants.push_back(std::make_unique<TSubAlbum>());
  TSubAlbum& variant = *Variants.back();
  variant.Album = this;
  return variant;
}

std::vector<const foundation::TSubAlbum*> TAlbum::VariantList() const {
  std::vector<const foundation::TSubAlbum*> list;
  for (const auto& variant : Variants) list.push_back(variant.get());
  return list;
}

std::filesystem::path TAlbum::TemplatePath(const std::string& fileName) const {
  return platform::ContainedPath(TemplatesFolder, fileName.empty() ? TemplateFileName : fileName);
}

bool TAlbum::TemplateExists(const std::string& fileName) const {
  std::error_code error;
  // With an error code, a check that fails counts as "not there"; a name that leaves the folder
  // still raises from TemplatePath.
  return std::filesystem::exists(TemplatePath(fileName), error);
}

void TAlbum::SetFtpData(const std::string& host, const std::string& user, bool passive,
                        const std::string& password) {
  // Our stand-ins listen on free ports, so the lab's host may carry ":port".
  FtpHost = host;
  // The raw host and the default port go in first: when Parse throws, neither has been
  // overwritten.
  FtpPort = foundation::TFtpHost::kDefaultPort;
  try {
    const foundation::TFtpHost parsed = foundation::TFtpHost::Parse(host);
    FtpHost = parsed.Host;
    FtpPort = parsed.Port;
  } catch (const std::exception&) {
    // An empty or bad account fails when the download connects.
  }
  FtpUser = user;
  FtpPassive = passive;
  FtpPassword = password;
}

// Takes FtpFolder as it stands, since SetFtpData does not set it. The import's callbacks capture
// this album, so it has to live until the end is reported.
void TAlbum::StartDownload(const std::string& fileName) {
  const std::string remote = fileName.empty() ? TemplateFileName : fileName;
  auto import = std::make_unique<TImportC>();
  import->Setup(FtpHost, FtpUser, FtpFolder, FtpPassive, FtpPort, FtpPassword);
  import->AddFile({remote, TemplatePath(remote), false});
  *FAbortShared = false;
  import->SetAbortFlag(FAbortShared);
  import->OnStatus = [this](const std::string& text) { if (OnStatus) OnStatus(text);
};
import->OnProgress = [this](int percent, bool& abort, const std::string& remaining, double speed) {
  if (OnProgress) OnProgress(percent, abort, remaining, speed);
};  // namespace shell
import->OnTerminate = [this](bool success) { DownloadEnded(success);
}
;
// Cleared before the thread starts, so the end of an earlier download is not taken for this one's.
DownloadFinished = false;
TImportC::Start(std::move(import));
}

void TAlbum::DownloadEnded(bool success) {
  // Both flags are set before the handler runs, so it can read the outcome from the album.
  DownloadFailed = !success;
  DownloadFinished = true;
  if (OnDownloadEnd) OnDownloadEnd(*this);
}

}  // namespace shell
