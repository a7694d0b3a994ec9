#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "order/burn/order_writer.h"
#include "order/burn/rocket_burn.h"

namespace order {

// Burns an order's files to a blank CD or DVD: waits for a drive holding a usable blank disc
// that the customer accepts and that has room, writes the files as one ISO9660/Joliet track
// named "Pagora", closes the disc and ejects it. A failed write goes back to waiting for the
// next disc; a cancel ends the wait at once and the write at its next progress report.
class TBurn : public TOrderWriter {
 public:
  static constexpr const char* kVolumeLabel = "Pagora";
  // A search that found no CD/DVD writer.
  static constexpr const char* kNoWriter =
      "No se encuentra ninguna grabadora de CD/DVD en el equipo";

  // addresses: the drives to use instead of the system's (libburn's "stdio:" pseudo-drives).
  TBurn(IOrderWriterHost& host, std::vector<std::filesystem::path> files,
        std::vector<std::string> addresses = {});

 protected:
  void Execute() override;

 private:
  // True with a blank disc's drive open; false when termination was requested.
  bool WaitForBlankDisc(TRocketBurn& burn);
  bool OfferDevice(TRocketBurn& burn, const TDevice& device);
  bool BurnOrder(TRocketBurn& burn);
  void EjectTray(TRocketBurn& burn);
  void ReportWrite(TRocketBurn& burn, const TBurnProgress& progress);

  std::vector<std::string> FAddresses;
};

}  // namespace order
