/*
 * Carries a burning order from the search for a disc to the ejected result. Execute alternates
 * between WaitForBlankDisc, which polls the drives and leaves an accepted one open, and BurnOrder,
 * which writes to it, until a burn succeeds or a wait is broken off. Both work on the one
 * TRocketBurn that Execute owns. FRefused carries the customer's refusals from one polling round
 * to the next.
 */
#include "order/burn/burn.h"

namespace order {
namespace fs = std::filesystem;

TBurn::TBurn(IOrderWriterHost& host, std::vector<fs::path> files,
             std::vector<std::string> addresses)
    : TOrderWriter(host, std::move(files)), FAddresses(std::move(addresses)) {}

void TBurn::Execute() {
  TRocketBurn burn(FAddresses);
  Progress(0, "Buscando CD/DVD vacio en unidades disponibles...");
  while (PauseSeconds(2)) {
    if (!WaitForBlankDisc(burn)) return;
    if (BurnOrder(burn)) {
      SetResult(true);
      return;
    }
  }
}

bool TBurn::WaitForBlankDisc(TRocketBurn& burn) {
  while (PauseSeconds(5)) {
    burn.ClearDevices();
    burn.FindDevices(true);
    // The search goes on, for a writer plugged in later; the customer knows meanwhile.
    if (burn.Devices().empty()) Progress(0, kNoWriter);
    // Loops over a copy, so the iteration does not depend on the device list inside burn while
    // OfferDevice works with that object.
    for (const TDevice& device : std::vector<TDevice>(burn.Devices())) {
      if (Terminated()) return false;
      if (OfferDevice(burn, device)) return true;
    }
  }
  return false;
}

bool TBurn::OfferDevice(TRocketBurn& burn, const TDevice& device) {
  const std::string& label = device.DeviceName;
  try {
    burn.OpenDevice(device, [&](const TBurnProgress& progress) { ReportWrite(burn, progress); });
  } catch (const ERocketBurn&) {
    return false;
  }
  if (!burn.IsUnitReady()) {
    FRefused.erase(label);  // a disc put in later is offered again
    return false;
  }
  // Without this the same question would return at every polling round.
  if (FRefused.contains(label)) return false;
  if (!Confirm(AskDriveQuestion(label))) {
    FRefused.insert(label);
    return false;
  }
  TDiscInfo info;
  // A disc whose data cannot be read is treated like one without room.
  if (!burn.GetDiscInfo(info) || !OrderFitsDisc(TotalSize(), info.FreeBlocks)) {
    Tell(NoRoomMessage(label));
    FRefused.insert(label);
    return false;
  }
  Progress(0, "Detectando estado del disco...");
  // Only status 0 is accepted; other discs are ejected and the search goes on.
  if (info.DiscStatus == 0) return true;
  EjectTray(burn);
  Progress(0, info.DiscStatus <= 2 ? "El disco no está vacio" : "Introduzca un disco vacio");
  return false;
}

bool TBurn::BurnOrder(TRocketBurn& burn) {
  if (Files().empty()) return false;
  burn.Options().VolumeLabel = kVolumeLabel;
  burn.Options().TestWrite = false;
  bool failed = false;
  try {
    burn.CreateTree();
    for (const fs::path& file : Files()) burn.AddFile(file);
    burn.BuildImage();
    burn.SendOPC();
    burn.Options().CdWriteSpeed = burn.Options().DvdWriteSpeed = 0xffff;
    burn.TrackAtOnce();
    Progress(100, "Finalizado.Cerrando sesión...");
    burn.GetWriteSpeed();
  } catch (const ERocketBurn& e) {
    failed = true;
    SetResult(false, e.what());
  }
  // Placed after the handler, so the tree is released and the tray opened after a failed write
  // too.
  burn.ReleaseTree();
  EjectTray(burn);
  // A cancelled write may end without an exception, so termination is checked as well.
  return !failed && !Terminated();
}

void TBurn::EjectTray(TRocketBurn& burn) {
  // The limit counts the pauses: a plain retry adds 500 ms, one after an exception 1500 ms, so at
  // most 40 or 14 attempts.
  for (int waited = 0; waited < 20000; waited += 500) {
    bool ejected = false;
    try {
      ejected = burn.Eject();
    } catch (const ERocketBurn&) {
      Pause(1000);
      waited += 1000;
    }
    Pause(500);
    if (ejected || !burn.HasDevice()) break;
  }
  Pause(1500);
}

void TBurn::ReportWrite(TRocketBurn& burn, const TBurnProgress& progress) {
  Progress(Percent(progress.Written, progress.Total),
           "Grabando: " + FormatMegabytes(static_cast<double>(progress.Written) / 1048576.0) + "/" +
               FormatMegabytes(static_cast<double>(progress.Total) / 1048576.0) + " MB");
  // The progress report is where a termination request reaches a running write.
  if (Terminated()) burn.Cancel();
}

}  // namespace order
