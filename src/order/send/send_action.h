#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "order/send/order_dispatch.h"
#include "order/send/order_registration.h"
#include "order/send/send_notice.h"

namespace order {

class TSendAlbum;

// The send page's gauges: each channel's panel has a main and a secondary one.
enum class TGauge { Main, Secondary, Web, WebSecondary };

// What the send action shows on the send page; the window answers with its controls, tests
// with a record.
class ISendActionView {
 public:
  virtual ~ISendActionView() = default;
  // The gauge's text (a notice of kind Status).
  virtual void ShowGauge(TGauge gauge, const TSendNotice& text) = 0;
  virtual void SetGaugeValue(TGauge gauge, int64_t value, int64_t maximum) = 0;
  virtual void ClearGauges() = 0;
  // The speed label under the direct channel's gauges.
  virtual void ShowSpeed(const std::string& text) = 0;
  virtual void EnableSend(bool enabled) = 0;
  // True: the cancel buttons take the send buttons' place.
  virtual void ShowCancel(bool cancel) = 0;
  // Lets pending window messages run: the upload's posts arrive through them.
  virtual void ProcessMessages() = 0;
  // The send page again, after a refused order.
  virtual void ShowSendPage() = 0;
  // A confirmed direct order: the basket and payment decision; closes the window.
  virtual void OrderConfirmed() = 0;
  // A finished web-page order: the upload page in the desktop browser, then the window closes
  // (the editor stays open).
  virtual void OpenUploadPage(const std::string& url) = 0;
  virtual void CloseWindow(int modalResult) = 0;
};

// One order as the send action gets it from the window and the editor.
struct TSendJob {
  TAlbumPages Album;
  int VariantPages = 0;
  int Copies = 1;
  std::string ProfCode;       // the last professional login's code
  bool CreditActive = false;  // the professional's credit (the basket is not offered then)
  std::string Language;
  // Product, edition, product code, template file and program version; the order number, the
  // distributor and the client come from the registration.
  TOrderIds Ids;
  TPack2ProdFiles Files;
  std::filesystem::path DesktopCopy;  // the web-page channel's "pedido" + extension
  std::string CompiledExt;
  // The batch mode sends no production images.
  bool BatchMode = false;
  TOrderDispatch::TWebPreview WebPreview;
  TOrderDispatch::TExport Export;
  TUploadTimings Timings;
};

// The send window's "Enviar" and "Generar pedido": registers the order, packs the production
// export into the upload and, when the upload thread has ended, reports it to the lab and
// ends the order. Runs on the user-interface thread; the export pumps window messages, through
// which the upload's progress and end arrive.
//
//   TSendAction action(send, dialogs, view);
//   action.OnOrderSent = ...;  // the wizard controller's callback
//   action.SendOrder(job);
class TSendAction {
 public:
  using TMail = std::function<void(const std::string& text)>;

  // The mail defaults to the send window's diagnostic mail.
  TSendAction(TSendAlbum& send, ISendDialogs& dialogs, ISendActionView& view, TMail mail = {});
  ~TSendAction();
  TSendAction(const TSendAction&) = delete;
  TSendAction& operator=(const TSendAction&) = delete;

  // Does nothing while an order is on its way: a second one would drop the running upload
  // under its pending messages.
  void SendOrder(const TSendJob& job);
  // "Cancelar": the next image answers cancel; once the export no longer runs the upload
  // stops at once.
  void Cancel();
  bool Exporting() const { return FExporting; }
  // An upload thread exists (until its end has been handled).
  bool Running() const { return FDispatch != nullptr; }
  // Finishes a running upload with abort and waits for its end to be handled.
  void AbortAndWait();
  const std::string& OrderNumber() const { return FOrderNumber; }

  // Once per confirmed order (or finished web-page order).
  std::function<void()> OnOrderSent;

 private:
  void Start(const TSendJob& job);
  bool Register();
  void Prepare();
  void StartDispatch(std::optional<TOrderFtpAccount> account);
  void OnPost(int message, int64_t first, int64_t second);
  void OnProgress(uint8_t phase, int64_t current, int64_t total);
  void OnUploadDone();
  void WebOrderDone();
  void DirectOrderDone();
  void WebOrderFailed();
  void DirectOrderFailed(const std::string& mail);
  // The thread is dropped after the event that reported its end; the send buttons return.
  void DropDispatch();
  void WaitForTheEnd();
  void Gauge(TGauge gauge, int ids, std::string detail = {});

  TSendAlbum& FSend;
  ISendDialogs& FDialogs;
  ISendActionView& FView;
  TMail FMail;
  TSendJob FJob;
  std::string FOrderNumber;
  std::unique_ptr<TOrderDispatch> FDispatch;
  bool FWebChannel = false;  // the channel chosen on the send page
  bool FExporting = false;
  bool FStarting = false;  // inside SendOrder, whose steps let messages run
};

}  // namespace order
