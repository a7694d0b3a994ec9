#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "order/burn/order_writer.h"
#include "order/burn/removable_drives.h"

namespace order {

// "PEDIDO FECHA dd_mm_yyyy______hh_mm_ssss": the folder of one order on a removable drive (the
// seconds are written twice, as the lab's shops know it).
std::string OrderFolderName(const std::tm& when);
// What a search that found no drive to write to says: that there is none, or that a plugged
// medium needs mounting first.
std::string NoDriveStatus(const std::vector<std::filesystem::path>& unmounted);

// Copies an order's files to a removable drive the customer accepts and that has room, into a
// dated folder, with progress per chunk; a cancel stops the copy at the next chunk.
class TBurnMedia : public TOrderWriter {
 public:
  TBurnMedia(IOrderWriterHost& host, std::vector<std::filesystem::path> files,
             const TRemovableDrives& drives);

 protected:
  void Execute() override;

 private:
  // The accepted drive, or an empty path when termination was requested.
  std::filesystem::path WaitForDrive();
  bool ChooseDrive(const std::filesystem::path& drive);
  void CopyOrder(const std::filesystem::path& folder);

  const TRemovableDrives& FDrives;
};

}  // namespace order
