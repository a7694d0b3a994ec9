#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "packages/file_info.h"

namespace platform {
class TBitmap32;
class TMemoryStream;
class TStream;
}  // namespace platform

namespace engine {
class TdtpResource;
}

namespace packages {

class TSingleFileSystem;
class TZipArchive;
struct TZipEntry;

// A package operation that failed; the text is the system's message.
class EPackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Result codes of the zip extraction: done; nothing matched the mask (done, with a remark in the
// log); the archive could not be read or an entry not written.
constexpr int32_t kZipOk = 0;
constexpr int32_t kZipNothingDone = 1;
constexpr int32_t kZipFailed = 10504;

// Progress kinds handed to OnProgress.
constexpr uint8_t kProgressTransfer = 2;
constexpr uint8_t kProgressMoveOld = 5;

// The base of the package kinds: a folder tree that travels as one file (a zip under the
// package password or the single-file container). Zip entries are stored with "/" and matched
// against masks in the "\" form ("IMA_SRC\*").
class TPackage {
 public:
  using TMessageCallback = std::function<void(int32_t code, const std::string& message)>;
  using TProgressEvent =
      std::function<void(uint8_t kind, bool& abort, int64_t done, int64_t total)>;

  TMessageCallback MessageCallback;
  int64_t TotalSize = 0;
  int64_t DoneSize = 0;
  TProgressEvent OnProgress;

  TPackage();
  virtual ~TPackage();
  TPackage(const TPackage&) = delete;
  TPackage& operator=(const TPackage&) = delete;

  // Packs the source into a package file; the kinds that have packages to make implement it.
  virtual void Pack(const std::filesystem::path& source, const std::filesystem::path& folder,
                    bool withPassword, std::string& packageName);
  // Unpacks the whole package strictly into the folder, created when missing.
  virtual void Unpack(std::filesystem::path packageFile, std::filesystem::path folder,
                      int32_t& resultCode);

  // Extraction. Strict: the destination is created first and a failure raises; plain: the
  // result code alone. Existing files are kept. Entries that would leave the destination
  // (absolute names, drive letters, "..", links, devices) refuse the whole extraction before
  // anything is written.
  int32_t Extract(std::filesystem::path zipFile, std::filesystem::path destination,
                  const std::string& mask, bool strict);
  void ExtractFolders(const std::filesystem::path& zipFile,
                      const std::filesystem::path& destination,
                      const std::vector<std::string>& folders);
  void ExtractFiles(const std::filesystem::path& zipFile, const std::filesystem::path& destination,
                    const std::vector<std::string>& masks, const std::vector<bool>& strict);
  // Deletes the entries whose names (the "\" form, any case) are listed.
  void DeleteZipEntries(std::filesystem::path zipFile, const std::vector<std::string>& names);

  // Packing: every entry stored, under the package password when asked.
  void ZipFolder(std::filesystem::path zipFile, std::filesystem::path folder, bool withPassword,
                 const std::vector<std::string>* masks);
  void PackFolder(bool deleteFirst, std::filesystem::path zipFile, bool withPassword,
                  std::filesystem::path folder);
  static void DeleteExistingFile(std::filesystem::path file);

  // Folders and names.
  static void CreateDir(std::filesystem::path folder, bool cleanFirst);
  static void DeleteDir(std::filesystem::path folder);
  static std::filesystem::path GetSpecialFolderPath(int folderId);
  static std::string GetApplicationName();
  static std::filesystem::path GetUserAppDir();
  static void SetWorkDir(const std::filesystem::path& base);
  static std::filesystem::path GetTempDir();

  // A diagnostic mail through the log account; its sending stays switched off.
  static void MailLog(const std::string& text);

  // The project store (one open at a time per process).
  std::vector<std::unique_ptr<TFileInfo>> OpenStore(
      const std::filesystem::path& storeFile, const std::string& productId,
      const std::string& collection, int extendedCover,
      const std::filesystem::path& templatePackage, const std::string& dir,
      const std::string& version, int templateVersion);
  // Commits the changes to a store that existed (raising when they cannot be: they are then
  // undone) and closes it; AbandonStore undoes them.
  void CloseStore(std::vector<std::unique_ptr<TFileInfo>>& list);
  void AbandonStore(std::vector<std::unique_ptr<TFileInfo>>& list);
  void AddStreamSFDS(const std::string& name, platform::TStream* stream);
  bool AddFilesSFDS(std::filesystem::path diskMask, const std::string& storeFolder, bool replace);
  bool RemovefilesSFDS(const std::filesystem::path& diskMask, const std::string& storeFolder,
                       const std::string& backupFolder);
  bool DeleteDirSFDS(const std::string& folder);
  bool RenameStoreFolder(const std::string& oldName, const std::string& newName);
  bool StoreFileExists(const std::string& mask);
  bool MoveStoreFileToFolder(const std::string& mask, const std::string& folder);

  // Stand-alone store operations: each opens its own container for the call.
  static void ReadStoreFile(const std::filesystem::path& storeFile, const std::string& name,
                            const std::string& folder, platform::TStream& stream);
  static std::unique_ptr<platform::TMemoryStream> LoadStoreFileToMemory(
      const std::filesystem::path& storeFile, const std::string& name, const std::string& folder);
  static void LoadResourceFromStore(const std::filesystem::path& storeFile, const std::string& name,
                                    engine::TdtpResource& resource, const std::string& folder);
  static void DeleteStoreFile(const std::filesystem::path& storeFile, const std::string& folder,
                              const std::string& mask);
  static void ChangeStoreFileExt(const std::filesystem::path& storeFile, const std::string& folder,
                                 const std::string& mask, const std::string& newExtension);
  static int CountStoreFiles(const std::filesystem::path& storeFile, const std::string& folder,
                             const std::string& mask);
  static void KeepNewestStoreFile(const std::filesystem::path& storeFile, const std::string& folder,
                                  const std::string& mask);
  void ExportStoreFiles(const std::filesystem::path& storeFile, const std::string& mask,
                        std::filesystem::path destination);
  void CreatePlaceholderFiles(const std::filesystem::path& storeFile, const std::string& folder,
                              std::filesystem::path destination);
  // Repairs the store in place, dropping damaged files; the log gets the repair's lines.
  static bool RepairStore(const std::filesystem::path& storeFile, std::vector<std::string>& log,
                          const std::function<void(bool& cancel, double percent)>& progress);
  static std::unique_ptr<platform::TBitmap32> LoadThumbnail(const std::filesystem::path& fileName,
                                                            const std::filesystem::path& storeFile,
                                                            int& width, int& height);
  static void GetImageSize(const std::filesystem::path& fileName,
                           const std::filesystem::path& storeFile, int& width, int& height);

 protected:
  void ZipMasterMessage(int32_t code, const std::string& message);
  // The zip component's reports: a total to process, then the bytes just processed.
  void ZipMasterProgress(bool isTotal, int64_t bytes);
  void StoreProgress(bool& cancel, double percent);
  void ZipForgeProgress(bool& cancel, double percent);

 private:
  int32_t RunExtraction(const std::filesystem::path& zipFile,
                        const std::filesystem::path& destination, const std::string& mask);
  void ExtractEntries(TZipArchive& archive, const std::vector<TZipEntry>& entries,
                      const std::filesystem::path& destination);
  TSingleFileSystem& Store();
  std::vector<std::unique_ptr<TFileInfo>> ListAndConfigureStore(
      const std::string& productId, const std::string& collection, int extendedCover,
      const std::filesystem::path& templatePackage, const std::string& dir,
      const std::string& version, int templateVersion, bool created);

  int FZipErrorCode = 0;  // the last error code of the zip library
};

// The path with a trailing separator added when it lacks one (empty stays empty), and with one
// trailing separator removed.
std::filesystem::path PackageIncludeBackslash(const std::filesystem::path& path);
std::filesystem::path PackageExcludeBackslash(const std::filesystem::path& path);

// The computer's name (at most 15 characters); "?" when the system gives none.
std::string GetComputerNameText();

// The diagnostic mail to the log account: subject "Pagora log " + kind + computer and program
// version, the text as body. A hook: without its account, or when sending fails, nothing
// happens.
void SendLogMail(const std::string& kind, const std::string& text);

}  // namespace packages
