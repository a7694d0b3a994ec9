#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "order/upload/pack2prod.h"
#include "persist/production/production_export.h"

namespace order {

class TPacketQueue;

// Who and what an order is, as the send window knows it.
struct TOrderIds {
  std::string DistributorId;  // as configured, without shop code or professional prefix
  std::string OrderNumber;
  int32_t ClientId = 0;
  std::string ProductId;
  std::string EditionId;
  std::string ProductCode;
  std::string TemplateFile;  // the product's "ficheroPlantilla"
  std::string AppVersion;    // the program's file version
};

// The production packing of a registered order: the upload thread runs beside the production
// export and takes each image the export writes. Runs on the user-interface thread; the
// export pumps its messages through the progress event.
//
//   TOrderDispatch dispatch(files, ids, account, timings);
//   dispatch.OnPost = ...; dispatch.OnTerminate = ...;
//   dispatch.Run(preview, [&](auto& header, auto& events) { return
//   manager.ExportForProduction(...); });
//   ... when the thread has ended: SentFiles()
class TOrderDispatch {
 public:
  using TExport = std::function<bool(const persist::TProductionHeader& header,
                                     const persist::TProductionEvents& events)>;
  // Writes the preview archive and the web preview folder (the editor's facade), reporting
  // its progress in percent.
  using TWebPreview = std::function<void(const std::function<void(int percent)>& progress)>;

  // account: the FTP account, none for the web page (the package file is written locally).
  TOrderDispatch(TPack2ProdFiles files, TOrderIds ids, std::optional<TOrderFtpAccount> account,
                 TUploadTimings timings = {});
  ~TOrderDispatch();
  TOrderDispatch(const TOrderDispatch&) = delete;
  TOrderDispatch& operator=(const TOrderDispatch&) = delete;

  // The ten "info" values of the production definition, each from its own source.
  static persist::TProductionHeader ProductionHeader(const TOrderIds& ids);
  // The package trailer's six texts.
  static TPackageTexts TrailerTexts(const TOrderIds& ids);
  // "name-crc,..." in the order sent, the CRC as an unsigned decimal.
  static std::string FileList(const std::vector<TPacket>& sent);

  // The thread's progress (messages 1001 to 1006), its error texts and its end.
  std::function<void(int message, int64_t first, int64_t second)> OnPost;
  std::function<void(const std::string& text)> OnError;
  std::function<void()> OnTerminate;
  // The web preview's progress in percent.
  std::function<void(int percent)> OnPreviewProgress;
  // False in the batch mode: the production images are written but not sent.
  bool SendImages = true;
  // The export's progress: phase, current, total. The export stops once the customer cancelled.
  std::function<void(uint8_t phase, int64_t current, int64_t total)> OnProgress;

  // Writes the web preview, starts the upload, runs the export and finishes the upload (with
  // abort when the export failed or was cancelled). Raises EOrderError "No se pudieron procesar
  // todas las páginas" when the export did not process every page; the upload is then finished
  // with abort. A failed preview raises before the upload starts.
  void Run(const TWebPreview& webPreview, const TExport& exportProduction);
  // The customer's cancel: the next image written answers cancel, and once the export no
  // longer runs the upload stops at once.
  void Cancel();
  bool Cancelled() const { return FCancelled; }

  // Once the thread has ended: the files the lab must find, empty when the upload failed or
  // was cancelled, and the total CRC (0 then).
  std::vector<TPacket> SentFiles() const;
  uint32_t TotalCrc() const;
  bool ServerVerifiesCrc() const { return FUpload->ServerVerifiesCrc(); }
  bool Success() const { return FUpload->Success(); }
  bool ErrorFlag() const { return FUpload->ErrorFlag(); }
  std::string LogText() const { return FUpload->LogText(); }
  void WaitFor() { FUpload->WaitFor(); }

 private:
  bool Delivered() const { return !FCancelled && FUpload->Success(); }
  void OnImageStored(const std::string& path, int number, int count, bool& cancel,
                     std::string& extension);

  const TOrderIds FIds;
  std::shared_ptr<TPacketQueue> FQueue;
  std::unique_ptr<TPack2Prod> FUpload;
  std::atomic<bool> FCancelled{false};
  bool FExporting = false;
};

}  // namespace order
