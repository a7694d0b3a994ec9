/*
 * Takes a CD or DVD write from the drive search to the eject, over two C libraries whose start and
 * stop are counted across TRocketBurn objects. OpenDevice keeps a grabbed drive in FDrive, while
 * CreateTree, AddFile and BuildImage, in that order, turn files into the image source in FSource.
 * TrackAtOnce needs both, starts the write and polls the drive on the calling thread until it is
 * idle. FailBurn and FailIso turn failed library calls into ERocketBurn.
 */
#include "order/burn/rocket_burn.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "order/burn/burn_libraries.h"

namespace order {
namespace fs = std::filesystem;
using namespace burn;
namespace {

// Format passes an int, an int and a string to each of these three messages, so their placeholders
// must keep that order.
constexpr const char* kCreateFailed =
    "FindDevice:FindCallback(): StarBurn_CdvdBurnerGrabber_Create() failed, exception %d, "
    "status %d, text \"%s\"";
constexpr const char* kImageFailed =
    "TrackAtOnceFromTree: WARNING! StarBurn_CdvdBurnerGrabber_Iso9660JolietFileTree() failed, "
    "exception %d, status %d, text \"%s\"";
constexpr const char* kWriteFailed =
    "TrackAtOnceFromTree: WARNING! StarBurn_CdvdBurnerGrabber_TrackAtOnceFromTree() failed, "
    "exception %d, status %d, text \"%s\"";
constexpr int64_t kBlock = 2048;

// Guards the user count together with the library start and stop, so one burner cannot stop the
// libraries while another is starting them.
std::mutex gLibraryLock;
int gLibraryUsers = 0;

// Loaded with the first burner (StartLibraries), so every later call finds them.
const TBurnLibraries& Libraries() { return TBurnLibraries::Shared(); }

// The count rises only after everything has started. A failure throws with the count still 0, so
// the next burner starts afresh, and libburn is finished again if libisofs does not start.
void StartLibraries() {
  std::lock_guard lock(gLibraryLock);
  if (gLibraryUsers > 0) {
    ++gLibraryUsers;
    return;
  }
  platform::LoadedFor<TBurnLibraries, ERocketBurn>();
  if (Libraries().BurnInitialize() != 1) throw ERocketBurn("libburn could not be started");
  if (Libraries().IsoInit() < 0) {
    Libraries().BurnFinish();
    throw ERocketBurn("libisofs could not be started");
  }
  // Messages are queued for the errors we raise, never printed.
  Libraries().BurnMsgsSetSeverities(const_cast<char*>("SORRY"), const_cast<char*>("NEVER"),
                                    const_cast<char*>("photobook: "));
  Libraries().IsoSetMsgsSeverities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"),
                                   const_cast<char*>("photobook: "));
  // Our paths are UTF-8 whatever the locale; Joliet stores them as UTF-16.
  Libraries().IsoSetLocalCharset(const_cast<char*>("UTF-8"), 0);
  ++gLibraryUsers;
}

void StopLibraries() {
  std::lock_guard lock(gLibraryLock);
  // Only the last user goes on to finish the libraries.
  if (--gLibraryUsers > 0) return;
  Libraries().IsoFinish();
  Libraries().BurnFinish();
}

std::string Format(const char* message, int code, int status, const std::string& text) {
  // The first snprintf only measures. The buffer gets one more byte for the terminating null,
  // which the resize then cuts off.
  const int size = std::snprintf(nullptr, 0, message, code, status, text.c_str());
  std::string out(static_cast<size_t>(size) + 1, '\0');
  std::snprintf(out.data(), out.size(), message, code, status, text.c_str());
  out.resize(static_cast<size_t>(size));
  return out;
}

// The last error libburn queued since the previous one taken.
[[noreturn]] void FailBurn(const char* message, int status) {
  int code = 0, osErrno = 0;
  char text[BURN_MSGS_MESSAGE_LEN] = "";
  char severity[80];
  // The loop empties the queue and keeps the newest message, so older ones do not turn up in a
  // later error. With nothing queued, the code is 0 and the text empty.
  std::string last;
  while (Libraries().BurnMsgsObtain(const_cast<char*>("SORRY"), &code, text, &osErrno, severity) ==
         1)
    last = text;
  throw ERocketBurn(Format(message, code, status, last));
}

[[noreturn]] void FailIso(int status) {
  // libisofs reports an error through its return value alone, so the same number fills both the
  // exception and the status place.
  throw ERocketBurn(Format(kImageFailed, status, status, Libraries().IsoErrorToMsg(status)));
}

void Ungrab(burn_drive_info* info, bool eject) {
  // The drive is released first because its handle is read from info, which the last call frees.
  Libraries().BurnDriveRelease(info[0].drive, eject ? 1 : 0);
  Libraries().BurnDriveInfoForget(&info[0], 0);
  Libraries().BurnDriveInfoFree(info);
}

std::vector<std::string> SystemDrives() {
  burn_drive_info* list = nullptr;
  unsigned count = 0;
  std::vector<std::string> addresses;
  int status;
  while ((status = Libraries().BurnDriveScan(&list, &count)) == 0)  // 0 while the scan goes on
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // A failed scan gives an empty list, not an exception, so FindDevices then simply finds no
  // drives.
  if (status < 0) return addresses;
  for (unsigned i = 0; i < count; ++i) {
    char address[BURN_DRIVE_ADR_LEN];
    if (Libraries().BurnDriveGetAdr(&list[i], address) > 0) addresses.emplace_back(address);
    Libraries().BurnDriveInfoForget(&list[i], 0);  // unlocks the drive for the grab by address
  }
  Libraries().BurnDriveInfoFree(list);
  return addresses;
}

int DiscStatusCode(burn_disc_status status) {
  switch (status) {
    case BURN_DISC_BLANK:
      return 0;
    case BURN_DISC_APPENDABLE:
      return 1;
    case BURN_DISC_FULL:
      return 2;
    default:
      return 3;
  }
}

// Frees the pieces of one write in the reverse order of their making.
struct TWriteJob {
  // The members are made in this order, and the destructor also runs when FailBurn throws in the
  // middle of TrackAtOnce.
  burn_disc* Disc = Libraries().BurnDiscCreate();
  burn_session* Session = Libraries().BurnSessionCreate();
  burn_track* Track = Libraries().BurnTrackCreate();
  ~TWriteJob() {
    Libraries().BurnTrackFree(Track);
    Libraries().BurnSessionFree(Session);
    Libraries().BurnDiscFree(Disc);
  }
};

}  // namespace

bool OrderFitsDisc(int64_t totalBytes, int64_t freeBlocks) {
  // Both sides keep their fractions, and equality does not fit: with 2 free blocks, 4095 bytes fit
  // but 4096 do not.
  return static_cast<double>(totalBytes) / 1048576.0 <
         static_cast<double>(freeBlocks * kBlock) / 1048576.0;
}

TRocketBurn::TRocketBurn(std::vector<std::string> addresses) : FAddresses(std::move(addresses)) {
  // If this throws, the destructor does not run, so StopLibraries is not called for a start that
  // was never counted.
  StartLibraries();
}

TRocketBurn::~TRocketBurn() {
  // The image and the drive are given back through library calls, so both must go before the
  // libraries stop.
  ReleaseTree();
  ReleaseDevice();
  StopLibraries();
}

burn_drive_info* TRocketBurn::Grab(const std::string& address) {
  burn_drive_info* info = nullptr;
  // The last argument asks the drive to load its tray. On any status but 1 FailBurn throws, so
  // callers never receive a null info.
  const int status = Libraries().BurnDriveScanAndGrab(&info, const_cast<char*>(address.c_str()), 1);
  if (status != 1) FailBurn(kCreateFailed, status);
  return info;
}

void TRocketBurn::Inquire(TDevice& device) {
  burn_drive_info* info = Grab(device.DeviceName);
  // The strings are copied out of info here because Ungrab frees it at the end.
  device.Vendor = info->vendor;
  device.Product = info->product;
  device.Revision = info->revision;
  device.BufferSize = info->buffer_size;
  // A drive that names any track-at-once block type counts as a writer even when none of the media
  // flags is set.
  device.Writer = info->write_cdr || info->write_cdrw || info->write_dvdr || info->write_dvdram ||
                  info->tao_block_types != 0;
  Libraries().BurnDriveSetSpeed(info->drive, 0, 0);
  device.MaxWriteSpeed = Libraries().BurnDriveGetWriteSpeed(info->drive);
  // Letting go without ejecting leaves the disc in and the drive free for OpenDevice to grab.
  Ungrab(info, false);
}

void TRocketBurn::FindDevices(bool writersOnly) {
  // Also releases the open drive, so the caller must call OpenDevice again after a search.
  ClearDevices();
  for (const std::string& address : FAddresses.empty() ? SystemDrives() : FAddresses) {
    TDevice device;
    device.DeviceName = address;
    bool inquired = true;
    try {
      Inquire(device);
    } catch (const ERocketBurn&) {
      inquired = false;
    }
    // The writer test applies only to drives that answered. One whose inquiry failed stays in the
    // list even with writersOnly.
    if (inquired && writersOnly && !device.Writer) continue;
    FDevices.push_back(device);
  }
}

void TRocketBurn::ClearDevices() {
  ReleaseDevice();
  FDevices.clear();
}

void TRocketBurn::OpenDevice(const TDevice& device, TProgressCallback onProgress) {
  // The old drive is let go before the new grab, so the same drive can be reopened. If the grab
  // throws, no device is current.
  ReleaseDevice();
  FDriveInfo = Grab(device.DeviceName);
  FDrive = FDriveInfo->drive;
  FOnProgress = std::move(onProgress);
}

void TRocketBurn::ReleaseDevice() {
  if (!FDriveInfo) return;
  Ungrab(FDriveInfo, false);
  FDriveInfo = nullptr;
  FDrive = nullptr;
}

bool TRocketBurn::IsUnitReady() {
  if (!FDrive) return false;
  const burn_disc_status status = Libraries().BurnDiscGetStatus(FDrive);
  return status != BURN_DISC_UNREADY && status != BURN_DISC_EMPTY && status != BURN_DISC_UNGRABBED;
}

bool TRocketBurn::GetDiscInfo(TDiscInfo& info) {
  if (!FDrive) return false;
  char name[80];
  // The profile is read before the readiness test, so DiscType can be filled even when the call
  // returns false. IsDvd ignores that return value and relies on this.
  if (Libraries().BurnDiscGetProfile(FDrive, &info.DiscType, name) != 1) info.DiscType = 0;
  if (!IsUnitReady()) return false;
  info.DiscStatus = DiscStatusCode(Libraries().BurnDiscGetStatus(FDrive));
  // The library gives bytes, which become blocks: 734003200 bytes are 358400 blocks. A complete
  // disc is set to 0 without asking.
  info.FreeBlocks =
      info.DiscStatus == 2
          ? 0
          : static_cast<int64_t>(Libraries().BurnDiscAvailableSpace(FDrive, nullptr)) / kBlock;
  return true;
}

int TRocketBurn::GetDiscStatus() {
  TDiscInfo info;
  return GetDiscInfo(info) ? info.DiscStatus : 3;
}

bool TRocketBurn::IsDvd() {
  TDiscInfo info;
  GetDiscInfo(info);
  // MMC profiles below 0x10 are the CD kinds; DVD and BD media follow.
  return info.DiscType >= 0x10;
}

void TRocketBurn::SetWriteSpeed() {
  TDiscInfo info;
  if (!GetDiscInfo(info)) return;
  const int speed = IsDvd() ? FOptions.DvdWriteSpeed : FOptions.CdWriteSpeed;
  // libburn takes 0 as the highest speed, so 0xffff and above become 0, while a value such as 1764
  // passes unchanged.
  Libraries().BurnDriveSetSpeed(FDrive, 0, speed >= 0xffff ? 0 : speed);
}

int TRocketBurn::GetWriteSpeed() { return FDrive ? Libraries().BurnDriveGetWriteSpeed(FDrive) : 0; }

void TRocketBurn::CreateTree() {
  // Drops an earlier image and its source, so each order starts from an empty tree.
  ReleaseTree();
  const int status = Libraries().IsoImageNew(FOptions.VolumeLabel.c_str(), &FImage);
  if (status < 0) FailIso(status);
}

void TRocketBurn::AddFile(const fs::path& path) {
  // The file goes directly under the image's root, so CreateTree must have run before.
  const int status = Libraries().IsoTreeAddNode(FImage, Libraries().IsoImageGetRoot(FImage),
                                                path.c_str(), nullptr);
  if (status < 0) FailIso(status);
}

void TRocketBurn::BuildImage() {
  Libraries().IsoImageSetVolumeId(FImage, FOptions.VolumeLabel.c_str());
  IsoWriteOpts* options = nullptr;
  int status = Libraries().IsoWriteOptsNew(&options, 0);
  if (status < 0) FailIso(status);
  Libraries().IsoWriteOptsSetJoliet(options, 1);
  Libraries().IsoWriteOptsSetRockridge(options, 1);
  ::burn_source* source = nullptr;
  status = Libraries().IsoImageCreateBurnSource(FImage, options, &source);
  // The options are freed before the status is checked, so a failed image does not leak them.
  Libraries().IsoWriteOptsFree(options);
  if (status < 0) FailIso(status);
  FSource = reinterpret_cast<burn::burn_source*>(source);
}

void TRocketBurn::TrackAtOnce() {
  if (!FDrive || !FSource) throw ERocketBurn(Format(kWriteFailed, 0, 0, "no drive or image"));
  SetWriteSpeed();
  TWriteJob job;
  // The 1 asks libburn to pad the last sector, since an image need not end on a sector boundary.
  Libraries().BurnTrackDefineData(job.Track, 0, 0, 1, BURN_MODE1);
  if (Libraries().BurnTrackSetSource(job.Track, FSource) != BURN_SOURCE_OK)
    FailBurn(kWriteFailed, 0);
  Libraries().BurnSessionAddTrack(job.Session, job.Track, BURN_POS_END);
  Libraries().BurnDiscAddSession(job.Disc, job.Session, BURN_POS_END);
  burn_write_opts* options = Libraries().BurnWriteOptsNew(FDrive);
  Libraries().BurnWriteOptsSetWriteType(options, BURN_WRITE_TAO, BURN_BLOCK_MODE1);
  Libraries().BurnWriteOptsSetPerformOpc(options, FOpc ? 1 : 0);
  Libraries().BurnWriteOptsSetSimulate(options, FOptions.TestWrite ? 1 : 0);
  Libraries().BurnWriteOptsSetUnderrunProof(options, 1);
  Libraries().BurnWriteOptsSetMulti(options, 0);  // the disc is closed after the track
  // The write goes on in libburn's own thread after this call returns, so the drive must be idle
  // before its success is asked for and job is freed.
  Libraries().BurnDiscWrite(options, job.Disc);
  Libraries().BurnWriteOptsFree(options);
  WaitWhileBusy();
  if (!Libraries().BurnDriveWroteWell(FDrive)) FailBurn(kWriteFailed, 0);
}

void TRocketBurn::WaitWhileBusy() {
  burn_progress progress{};
  while (Libraries().BurnDriveGetStatus(FDrive, &progress) != BURN_DRIVE_IDLE) {
    // Nothing is reported until the sector total is known. kBlock is 64-bit, so large discs do not
    // overflow: sector 1000 of 4000 is reported as 2048000 of 8192000 bytes.
    if (FOnProgress && progress.sectors > 0)
      FOnProgress({progress.sector * kBlock, progress.sectors * kBlock});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

void TRocketBurn::Cancel() {
  // This only asks for the stop. WaitWhileBusy keeps polling until the drive reports idle.
  if (FDrive) Libraries().BurnDriveCancel(FDrive);
}

bool TRocketBurn::Eject() {
  if (!FDriveInfo) return false;
  // Ejecting also releases the drive, so the pointers are cleared and another write needs
  // OpenDevice first.
  Ungrab(FDriveInfo, true);
  FDriveInfo = nullptr;
  FDrive = nullptr;
  return true;
}

void TRocketBurn::ReleaseTree() {
  // The source was made from the image, so it goes first. Clearing both pointers lets CreateTree
  // and the destructor call this at any time.
  if (FSource) Libraries().BurnSourceFree(FSource);
  if (FImage) Libraries().IsoImageUnref(FImage);
  FSource = nullptr;
  FImage = nullptr;
}

}  // namespace order
