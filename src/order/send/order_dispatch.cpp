/*
 * Couples the production export with the upload thread: each image the export reports goes into a
 * shared queue that the upload was given at construction. Run drives the sequence of preview,
 * upload start, export and finish. FCancelled links the two sides: it stops the export through its
 * events, makes Run finish the upload with abort, and empties the results read afterwards.
 */
#include "order/send/order_dispatch.h"

#include "order/upload/file_saved.h"
#include "order/upload/order_error.h"
#include "order/upload/packet_queue.h"

namespace order {

TOrderDispatch::TOrderDispatch(TPack2ProdFiles files, TOrderIds ids,
                               std::optional<TOrderFtpAccount> account, TUploadTimings timings)
    : FIds(std::move(ids)), FQueue(std::make_shared<TPacketQueue>()) {
  // Taken before the call below moves the account away.
  const bool localMode = !account;
  FUpload = std::make_unique<TPack2Prod>(localMode, std::move(files), TrailerTexts(FIds),
                                         std::move(account), FQueue, timings);
  // The handlers look up the public callbacks when they fire, so a caller may assign them after
  // construction. They capture this object, which therefore must not be copied.
  FUpload->OnPost = [this](int message, int64_t first, int64_t second) {
    if (OnPost) OnPost(message, first, second);
  };
  FUpload->OnError = [this](const std::string& text) {
    if (OnError) OnError(text);
  };
  FUpload->OnTerminate = [this] {
    if (OnTerminate) OnTerminate();
  };
}

TOrderDispatch::~TOrderDispatch() = default;

persist::TProductionHeader TOrderDispatch::ProductionHeader(const TOrderIds& ids) {
  persist::TProductionHeader header;
  header.Product = ids.ProductId;
  header.Collection = ids.ProductCode;
  header.Job = ids.OrderNumber;
  header.Producer = ids.EditionId;
  header.Distributor = ids.DistributorId;
  header.Client = std::to_string(ids.ClientId);
  header.Version = ids.AppVersion;
  // The version goes in twice; the second copy has no element of its own.
  header.Further = ids.AppVersion;
  // The program learns no external address of its own.
  header.ExternalIP.clear();
  header.SchemaName = ids.TemplateFile;
  return header;
}

TPackageTexts TOrderDispatch::TrailerTexts(const TOrderIds& ids) {
  return {ids.DistributorId, ids.OrderNumber, std::to_string(ids.ClientId),
          ids.ProductId,     ids.EditionId,   ids.ProductCode};
}

std::string TOrderDispatch::FileList(const std::vector<TPacket>& sent) {
  std::string list;
  // Two packets give, for example, "a.jpg-123,b.jpg-456", without a trailing comma.
  for (const TPacket& packet : sent) {
    if (!list.empty()) list += ",";
    list += packet.Name + "-" + std::to_string(packet.Crc);
  }
  return list;
}

void TOrderDispatch::Run(const TWebPreview& webPreview, const TExport& exportProduction) {
  webPreview([this](int percent) {
    if (OnPreviewProgress) OnPreviewProgress(percent);
  });
  FUpload->Start();
  persist::TProductionEvents events;
  events.OnImageStored = [this](const std::string& path, const std::string&, int number, int count,
                                bool& cancel, std::string& extension) {
    OnImageStored(path, number, count, cancel, extension);
  };
  events.OnProgress = [this](uint8_t phase, bool& cancel, int64_t current, int64_t total) {
    if (OnProgress) OnProgress(phase, current, total);
    cancel = FCancelled;
  };
  bool processed = false;
  // While this is set, a Cancel arriving through the pumped messages only raises the flag; the
  // export learns of it at its next event.
  FExporting = true;
  try {
    processed = exportProduction(ProductionHeader(FIds), events);
  } catch (...) {
    FExporting = false;
    // Makes SentFiles and TotalCrc answer empty and 0 after a failed export. The upload is
    // finished before the exception goes on, so the started thread is not left waiting for images.
    FCancelled = true;
    FUpload->FinishUpload(true);
    throw;
  }
  FExporting = false;
  FUpload->FinishUpload(!processed || FCancelled);
  if (!processed) throw EOrderError("No se pudieron procesar todas las páginas");
}

void TOrderDispatch::OnImageStored(const std::string& path, int number, int count, bool& cancel,
                                   std::string& extension) {
  if (SendImages) FQueue->Add({path, number, count});
  cancel = FCancelled;
  extension = ".jpg";
}

void TOrderDispatch::Cancel() {
  FCancelled = true;
  // Outside the export no event would pick up the flag, so the upload is aborted directly.
  if (!FExporting) FUpload->Abort();
}

std::vector<TPacket> TOrderDispatch::SentFiles() const {
  return Delivered() ? FUpload->SentFiles() : std::vector<TPacket>{};
}

// The CRC is the register's bitwise complement: a register of 0xFFFFFFFF gives 0.
uint32_t TOrderDispatch::TotalCrc() const { return Delivered() ? ~FUpload->CrcRegister() : 0; }

}  // namespace order
