#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace burn {
struct burn_drive;
struct burn_drive_info;
struct burn_source;
}  // namespace burn
struct Iso_Image;

namespace order {

// A failed call of the burning library; the text is the operation's message with the library's
// error code, the call's status and the library's own text.
class ERocketBurn : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The state of the inserted disc.
struct TDiscInfo {
  int DiscType = 0;        // the MMC profile of the medium (0 none)
  int DiscStatus = 3;      // 0 blank, 1 incomplete, 2 complete, other values unusable
  int64_t FreeBlocks = 0;  // blocks of 2048 bytes; 0 for a complete disc
};

// One CD/DVD unit found.
struct TDevice {
  std::string DeviceName;  // the library's address of the drive
  std::string Vendor, Product, Revision;
  int BufferSize = 0;
  bool Writer = false;
  int MaxWriteSpeed = 0;  // kB/s
  TDiscInfo Disc;
};

struct TOptions {
  bool TestWrite = false;
  std::string VolumeLabel;
  int CdWriteSpeed = 0xffff;  // kB/s; 0xffff the highest
  int DvdWriteSpeed = 0xffff;
};

// Progress of a write: bytes written of the image's bytes.
struct TBurnProgress {
  int64_t Written = 0, Total = 0;
};

// The program's layer over libburn (drives, discs, track-at-once writing, eject) and libisofs
// (the ISO9660/Joliet image of the order's files). The drives are the system's optical drives,
// or, when addresses are given, those addresses only (libburn's "stdio:" pseudo-drives burn
// into a file). Every failing call raises ERocketBurn except the readiness test.
//
//   TRocketBurn burn;  burn.FindDevices(true);  burn.OpenDevice(burn.Devices()[0]);
//   burn.CreateTree(); burn.AddFile(path); burn.BuildImage(); burn.TrackAtOnce(); burn.Eject();
class TRocketBurn {
 public:
  using TProgressCallback = std::function<void(const TBurnProgress&)>;

  explicit TRocketBurn(std::vector<std::string> addresses = {});
  ~TRocketBurn();
  TRocketBurn(const TRocketBurn&) = delete;
  TRocketBurn& operator=(const TRocketBurn&) = delete;

  // Fills the device list; with writersOnly, drives that cannot write are dropped. A drive
  // whose inquiry fails is listed with what was read.
  void FindDevices(bool writersOnly);
  const std::vector<TDevice>& Devices() const { return FDevices; }
  void ClearDevices();
  // Makes the device current with the drive grabbed; onProgress hears the writes.
  void OpenDevice(const TDevice& device, TProgressCallback onProgress = {});
  void ReleaseDevice();
  bool HasDevice() const { return FDrive != nullptr; }

  bool IsUnitReady();
  // False when the unit is not ready.
  bool GetDiscInfo(TDiscInfo& info);
  int GetDiscStatus();
  bool IsDvd();
  void SetWriteSpeed();
  int GetWriteSpeed();

  void CreateTree();
  void AddFile(const std::filesystem::path& path);
  void BuildImage();
  // Power calibration is asked of the writer with the next write.
  void SendOPC() { FOpc = true; }
  // Writes the image as one track and closes the disc (libburn closes it with the track when
  // multi-session is off); waits until the drive is idle.
  void TrackAtOnce();
  // Asks the running write to stop (from the progress callback).
  void Cancel();
  bool Eject();
  void ReleaseTree();

  TOptions& Options() { return FOptions; }

 private:
  burn::burn_drive_info* Grab(const std::string& address);
  void Inquire(TDevice& device);
  void WaitWhileBusy();

  std::vector<std::string> FAddresses;
  std::vector<TDevice> FDevices;
  TOptions FOptions;
  burn::burn_drive_info* FDriveInfo = nullptr;
  burn::burn_drive* FDrive = nullptr;
  TProgressCallback FOnProgress;
  Iso_Image* FImage = nullptr;
  burn::burn_source* FSource = nullptr;
  bool FOpc = false;
};

// Whether an order of totalBytes fits on a disc with freeBlocks blocks of 2048 bytes, compared
// in whole megabytes as the lab's shops count them.
bool OrderFitsDisc(int64_t totalBytes, int64_t freeBlocks);

}  // namespace order
