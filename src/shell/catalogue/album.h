#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/catalogue/sub_album.h"

namespace shell {

// A product of the catalogue; owns its variants. Its FTP fields and events serve the template
// download, which it starts and whose end it records.
class TAlbum {
 public:
  TAlbum(std::string distributorId, std::filesystem::path templatesFolder,
         std::filesystem::path cacheFolder);
  TAlbum(const TAlbum&) = delete;
  TAlbum& operator=(const TAlbum&) = delete;

  bool DownloadFailed = false;
  bool DownloadFinished = false;
  std::string FtpHost, FtpUser, FtpPassword;
  int FtpPort = 21;
  std::string FtpFolder;
  bool FtpPassive = false;
  std::filesystem::path CacheFolder;
  std::string DistributorId;
  std::filesystem::path TemplatesFolder;
  bool IsBook = false;
  std::string OutputFormat;
  bool Discontinued = false;
  float Width = 0, Height = 0;  // centimetres
  std::string Name, Category, ProductType;
  int32_t PageCount = 0;
  std::string ProductId, Description, TemplateFileName, ImageFileName, CategoryImage, ProducerId;
  // dimensions, pages, covers, finish, colours, material, size, others
  std::array<bool, 8> VisibleKinds{};
  std::vector<std::unique_ptr<TSubAlbum>> Variants;
  std::string OthersCaption;
  int32_t MinPages = 10000, MaxPages = 0;
  TSubAlbum* ChosenVariant = nullptr;

  std::function<void(const std::string& text)> OnStatus;
  std::function<void(TAlbum& album)> OnDownloadEnd;
  std::function<void(int percent, bool& abort, const std::string& remaining, double speed)>
      OnProgress;

  TSubAlbum& AddVariant();
  // The variant list as the option filters take it.
  std::vector<const foundation::TSubAlbum*> VariantList() const;

  // The template file (the album's own when the name is empty), kept inside the templates
  // folder: a name that would leave it raises platform::EUnsafePath.
  std::filesystem::path TemplatePath(const std::string& fileName) const;
  bool TemplateExists(const std::string& fileName) const;
  void SetFtpData(const std::string& host, const std::string& user, bool passive,
                  const std::string& password);
  // Starts the download thread; its end comes through DownloadEnded on the main thread.
  void StartDownload(const std::string& fileName);
  // Asks a running download to stop at its next progress report.
  void RequestAbort() { *FAbortShared = true; }
  // The end of the download thread, on the main thread.
  void DownloadEnded(bool success);

 private:
  // Shared with the download thread, which may outlive a cancelled wait.
  std::shared_ptr<std::atomic<bool>> FAbortShared = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace shell
