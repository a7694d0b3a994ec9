/*
 * Downloads template files over FTP on a detached thread that owns the import. Execute drops files
 * already present, Transfer connects and fetches the rest one by one, and each is received under a
 * temporary name, verified and then renamed into place. Errors and aborts travel as exceptions up
 * to Execute, which turns them into the success flag. Status, progress and the end are reported on
 * the main thread. Account, files, abort flag and handlers have to be set before Start.
 */
#include "shell/download/import_c.h"

#include <fcntl.h>
#include <zlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "foundation/ftp/ftp_error.h"
#include "foundation/ftp/ftp_listing.h"
#include "foundation/ftp/tcp_ftp_client.h"
#include "platform/file_ops.h"
#include "platform/main_thread.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

constexpr int kReadTimeoutMs = 10000;

class EDownloadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A steady clock, so a change of the system time cannot distort the speed.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// "a/b/t.nvt2" gives "a", "b" and "t.nvt2". The result has at least one part, which FetchFile
// needs for the file name.
std::vector<std::string> SplitPath(const std::string& remote) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t slash; (slash = remote.find('/', start)) != std::string::npos; start = slash + 1)
    parts.push_back(remote.substr(start, slash - start));
  parts.push_back(remote.substr(start));
  return parts;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

bool OffersMachineListing(const std::vector<std::string>& features) {
  for (const std::string& feature : features)
    if (feature.starts_with("MLSD") || feature.starts_with("MLST")) return true;
  return false;
}

// Compares in upper case on a copy. The space in the second test accepts "XCRC" with arguments but
// not a longer word such as "XCRC32".
bool OffersCrc(const std::vector<std::string>& features) {
  for (std::string feature : features) {
    for (char& c : feature) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (feature == "XCRC" || feature.starts_with("XCRC ")) return true;
  }
  return false;
}

uint32_t FileCrc(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (file == nullptr) throw EDownloadError("crc error");
  uLong crc = crc32(0, nullptr, 0);
  char buffer[65536];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer), static_cast<uInt>(n));
  std::fclose(file);
  return static_cast<uint32_t>(crc);
}

// Runs a call on the main thread; a program without a dispatcher has no one to tell.
void OnMainThread(const std::function<void()>& call) {
  try {
    platform::Synchronize(call);
  } catch (const platform::EDispatcherError&) {
  }
}

}  // namespace

void TImportC::Setup(const std::string& host, const std::string& user, const std::string& folder,
                     bool passive, int port, const std::string& password) {
  FHost = host;
  FUser = user;
  FFolder = folder;
  FPassive = passive;
  FPort = port;
  FPassword = password;
}

void TImportC::AddFile(TfileDownload file) { FFiles.push_back(std::move(file)); }

// The thread's lambda owns the import, which is destroyed once Execute is over; the caller has no
// pointer left to it.
void TImportC::Start(std::unique_ptr<TImportC> import) {
  std::thread([owned = std::move(import)] { owned->Execute(); }).detach();
}

void TImportC::Execute() {
  FSuccess = true;
  // A file already in place is not fetched again. When none is left, the import ends as a success
  // without connecting.
  std::erase_if(FFiles, [](const TfileDownload& file) { return Exists(file.LocalPath); });
  if (!FFiles.empty()) {
    // An exception that left the thread's function would end the program, so it is kept as text
    // and a flag here.
    try {
      Transfer();
    } catch (const std::exception& e) {
      FLastError = e.what();
      FSuccess = false;
    }
  }
  FFiles.clear();
  if (OnTerminate) OnMainThread([this] { OnTerminate(FSuccess); });
}

// 3725 seconds give 1 hour, 2 minutes and 5 seconds.
std::string TImportC::RemainingText(int64_t seconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%2lld: h. %2lld: min. %2lld sec.",
                static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                static_cast<long long>(seconds % 60));
  return text;
}

void TImportC::Transfer() {
  foundation::TTcpFtpClient ftp(
      {.Host = FHost,
       .Port = FPort,
       .User = FUser,
       .Password = FPassword,
       .DataMode = FPassive ? foundation::TFtpDataMode::Passive : foundation::TFtpDataMode::Active,
       .TimeoutMs = kReadTimeoutMs,
       .OnLine = {}});
  Status("Conectando con servidor");
  try {
    ftp.Connect();
  } catch (const std::exception& e) {
    throw EDownloadError(std::string("Imposible conectar con servidor.Error: ") + e.what());
  }
  const std::vector<std::string> features = ftp.Features();
  const bool machine = OffersMachineListing(features);
  FOffersCrc = OffersCrc(features);
  Status("Conexión establecida");
  // Servers refuse SIZE in ASCII mode, and a template is binary.
  ftp.SetBinary();
  if (!FFolder.empty()) EnterFolder(ftp, FFolder, machine);
  FSpeed = 0;
  // Started after the login, so connecting does not count towards the speed.
  FStartMs = NowMs();
  for (const TfileDownload& file : FFiles) FetchFile(ftp, file, machine);
  ftp.Disconnect();
}

// Looks the name up in the current folder's listing before changing into it. The same machine flag
// goes to both calls, as it tells the lookup which listing format to expect.
void TImportC::EnterFolder(foundation::IFtpClient& ftp, const std::string& name, bool machine) {
  if (!foundation::TFtpListing::HasFolder(ftp.List(machine), name, machine)) {
    ftp.Disconnect();
    throw EDownloadError("ftp:directory " + name + " not found!");
  }
  ftp.ChangeDir(name);
}

void TImportC::FetchFile(foundation::IFtpClient& ftp, const TfileDownload& file, bool machine) {
  std::vector<std::string> parts = SplitPath(file.RemotePath);
  const std::string name = parts.back();
  parts.pop_back();
  for (const std::string& folder : parts) EnterFolder(ftp, folder, machine);

  const int64_t size = ftp.Size(name);
  // Set before the first Progress call, which computes the percentage from it.
  FCurrentTotal = size;
  Progress(0);
  fs::path temp = file.LocalPath;
  temp += "_temp";
  bool failed = false;
  std::string error;
  try {
    std::error_code created;
    fs::create_directories(file.LocalPath.parent_path(), created);
    // A leftover from an interrupted download has to go, as ReceiveInto opens with O_EXCL and
    // fails on an existing file.
    platform::FileOps().Remove(temp);
    ReceiveInto(ftp, name, temp);
    Verify(ftp, name, temp, size);
    // Catches an abort requested after the last progress report, before the file gets its final
    // name.
    if (*FAbort) throw EDownloadError("abort");
    // The final name appears only after the check, which matters because Execute takes an existing
    // file for a finished one.
    platform::FileOps().Rename(temp, file.LocalPath);
    platform::SyncPath(platform::FolderOf(file.LocalPath));
  } catch (const std::exception& e) {
    // The target's presence decides: an error after the rename, as in syncing the folder, still
    // counts as success, though the "Descargado" status is left out.
    failed = !Exists(file.LocalPath);
    error = e.what();
  }
  FSuccess = !failed;
  // One step up per folder entered, so the next file's path starts from the same place.
  for (size_t i = 0; i < parts.size(); ++i) ftp.ChangeDirUp();
  if (failed) throw EDownloadError(error);
  if (error.empty()) Status(name + ":Descargado");
}

void TImportC::ReceiveInto(foundation::IFtpClient& ftp, const std::string& name,
                           const fs::path& temp) {
  platform::TFileOps& ops = platform::FileOps();
  const int fd = ops.Open(temp, O_WRONLY | O_CREAT | O_EXCL, 0644);
  try {
    int64_t received = 0;
    ftp.Retrieve(name, [&](const char* data, size_t size) {
      ops.Write(fd, data, size, temp);
      received += static_cast<int64_t>(size);
      Progress(received);
    });
    // Synced before the rename in FetchFile, so the final name is not given to data still
    // unwritten.
    ops.Sync(fd, temp);
  } catch (...) {
    // Closes the descriptor but swallows a close error, so the first exception is the one
    // reported. The normal close stands outside the try, so it cannot be done twice.
    try {
      ops.Close(fd, temp);
    } catch (const platform::EFileWriteError&) {
    }
    throw;
  }
  ops.Close(fd, temp);
}

// Needs FOffersCrc, which Transfer sets after connecting. A matching CRC settles it; when the
// server offers or returns none, the length decides.
void TImportC::Verify(foundation::IFtpClient& ftp, const std::string& name, const fs::path& temp,
                      int64_t size) {
  const std::optional<uint32_t> remote = *FOffersCrc ? ftp.Crc(name) : std::nullopt;
  if (remote) {
    if (*remote != FileCrc(temp)) throw EDownloadError("crc error");
    return;
  }
  // Without a CRC at least the length must be the server's.
  std::error_code error;
  // On failure file_size returns -1 converted to unsigned, which could equal a size of -1, so the
  // error code is tested as well.
  if (static_cast<int64_t>(fs::file_size(temp, error)) != size || error)
    throw EDownloadError("size error");
}

// With 1 MiB of 4 MiB received after 2 seconds, the speed is 512 KiB/s, the rest takes 6 seconds
// and the percentage is 25. Until there is a speed the remaining time stays empty, and an unknown
// or zero total gives 0 percent instead of a division by zero.
void TImportC::Progress(int64_t bytes) {
  const int64_t elapsedMs = NowMs() - FStartMs;
  if (elapsedMs > 0) FSpeed = static_cast<double>(bytes) / 1024.0 / (elapsedMs / 1000.0);
  std::string remaining;
  if (FSpeed > 0) {
    const auto seconds =
        static_cast<int64_t>(static_cast<double>(FCurrentTotal - bytes) / 1024.0 / FSpeed);
    remaining = RemainingText(seconds);
  }
  if (*FAbort) throw EDownloadError("abort");
  const int percent =
      FCurrentTotal > 0
          ? static_cast<int>(std::lround(static_cast<double>(bytes) / FCurrentTotal * 100.0))
          : 0;
  if (OnProgress) {
    bool abort = false;
    const double speed = FSpeed;
    OnMainThread([&] { OnProgress(percent, abort, remaining, speed); });
    if (abort) *FAbort = true;
  }
  // Tested again because the handler may just have asked to stop. The exception leaves through the
  // receive callback and so ends the transfer.
  if (*FAbort) throw EDownloadError("abort");
}

void TImportC::Status(const std::string& text) {
  if (OnStatus) OnMainThread([&] { OnStatus(text); });
}

}  // namespace shell
