/*
 * Waits on the writer's thread for a removable drive the customer accepts, then copies the order
 * into a new dated folder there. Execute asks WaitForDrive for a drive, which polls the mounts and
 * puts each candidate through ChooseDrive, and hands the folder to CopyOrder. Refused labels in
 * FRefused carry over between polls, so a declined drive is not offered again while it stays
 * plugged in. A cancel ends the pauses, the search and the copy.
 */
#include "order/burn/burn_media.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "foundation/util/util.h"

namespace order {
namespace fs = std::filesystem;
namespace {

// Raised from the copy's progress callback to stop it at the customer's cancel.
class ECopyCancelled : public std::runtime_error {
 public:
  ECopyCancelled() : std::runtime_error(TOrderWriter::kCancelled) {}
};

std::tm LocalNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

double Megabytes(int64_t bytes) { return static_cast<double>(bytes) / 1048576.0; }

}  // namespace

std::string NoDriveStatus(const std::vector<fs::path>& unmounted) {
  if (unmounted.empty())
    return "No se encuentra ninguna unidad removible. Conecte un dispositivo donde grabar el "
           "pedido";
  return "El dispositivo " + unmounted.front().string() +
         " no está montado. Móntelo para grabar en él el pedido";
}

std::string OrderFolderName(const std::tm& when) {
  char name[64];
  // tm_mon counts from 0 and tm_year from 1900, hence the additions: 5 March 2024 at 14:07:09
  // gives "PEDIDO FECHA 05_03_2024______14_07_0909".
  std::snprintf(name, sizeof name, "PEDIDO FECHA %02d_%02d_%04d______%02d_%02d_%02d%02d",
                when.tm_mday, when.tm_mon + 1, when.tm_year + 1900, when.tm_hour, when.tm_min,
                when.tm_sec, when.tm_sec);
  return name;
}

TBurnMedia::TBurnMedia(IOrderWriterHost& host, std::vector<fs::path> files,
                       const TRemovableDrives& drives)
    : TOrderWriter(host, std::move(files)), FDrives(drives) {}

void TBurnMedia::Execute() {
  Progress(0, "Buscando unidades...");
  if (!PauseSeconds(2)) return;
  const fs::path drive = WaitForDrive();
  if (drive.empty()) return;
  const fs::path folder = drive / OrderFolderName(LocalNow());
  try {
    fs::create_directories(folder);
    CopyOrder(folder);
    // CopyOrder returns without throwing when the cancel falls between two files, so reaching this
    // line does not yet mean success.
    SetResult(!Terminated());
  } catch (const std::exception& e) {
    SetResult(false, Terminated() ? kCancelled : std::string("Imposible copiar :") + e.what());
  }
}

fs::path TBurnMedia::WaitForDrive() {
  while (PauseSeconds(3)) {
    const std::vector<fs::path> drives = FDrives.List();
    if (drives.empty()) Progress(0, NoDriveStatus(FDrives.Unmounted()));
    // Forgets refusals of drives that are no longer mounted, so a medium plugged in again is asked
    // about again.
    std::erase_if(FRefused, [&](const std::string& label) {
      return std::find(drives.begin(), drives.end(), fs::path(label)) == drives.end();
    });
    for (const fs::path& drive : drives) {
      if (Terminated()) return {};
      if (ChooseDrive(drive)) return drive;
    }
  }
  return {};
}

bool TBurnMedia::ChooseDrive(const fs::path& drive) {
  const std::string label = drive.string();
  // A drive that is full or unreadable is skipped without being refused, so the next poll looks at
  // it again.
  if (FDrives.FreeSpace(drive) == 0 || FRefused.contains(label)) return false;
  if (!Confirm(AskDriveQuestion(label))) {
    FRefused.insert(label);
    return false;
  }
  // The space is read afresh after the answer, and an order exactly as large as the free space is
  // refused.
  if (TotalSize() < FDrives.FreeSpace(drive)) return true;
  Tell(NoRoomMessage(label));
  FRefused.insert(label);
  return false;
}

void TBurnMedia::CopyOrder(const fs::path& folder) {
  for (const fs::path& file : Files()) {
    if (Terminated()) return;
    foundation::TUtil::CopyFileBytes(
        file, folder / file.filename(), [this](int64_t size, int64_t copied) {
          if (Terminated()) throw ECopyCancelled();
          Progress(Percent(copied, size), "Copiando: " + FormatMegabytes(Megabytes(copied)) +
                                              " / " + FormatMegabytes(Megabytes(size)) + " MB");
        });
  }
}

}  // namespace order
