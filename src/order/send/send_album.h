#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/settings/user_data.h"
#include "foundation/soap/soap_funcs.h"
#include "order/send/init_soap.h"
#include "order/send/order_registration.h"
#include "order/send/payment_page.h"
#include "order/send/registration_form.h"
#include "order/send/send_notice.h"
#include "order/send/web_order.h"
#include "order/upload/order_ftp.h"

namespace order {

// The preparation state of the send window.
enum class TPreparation { Customer = 0, NotRegistered = 1, Failed = 2, Preparing = 3 };

// The pages of the send window, each shown alone.
enum class TSendPage { None, Channel, RegistrationChoice, Login, RegistrationForm, Send, Error };
// The send page's panel: the direct sending or the web page's instructions.
enum class TSendPanel { Direct, Web };

struct TSubprod {
  std::string Code;
};
// A product of the distributor's catalogue with its orderable codes.
struct Tprod {
  std::string Id;
  std::vector<TSubprod> Codes;
};

// What the send window needs of the wizard controller.
struct TSendContext {
  bool CustomerLoggedIn = false;  // the customer logged in on the splash in this run
  std::string ProfClientId;       // the professional login's client id ("MAZEK")
};

// The decisions of the send window "Enviar por internet": its preparation, its pages up to
// the send action, the customer's login and registration and the virtual-shop code. Runs on
// the user-interface thread; the preparation's results arrive through the main-thread
// dispatcher.
//
//   TSendAlbum send(dialogs, connectFile, userData);
//   send.InitializeSend(servedFromCache, catalogue);
//   ...
//   if (send.CheckProduct(id, code)) send.ChannelNext(context);
class TSendAlbum {
 public:
  TSendAlbum(ISendDialogs& dialogs, std::filesystem::path connectFile,
             foundation::TUserData userData);
  ~TSendAlbum();
  TSendAlbum(const TSendAlbum&) = delete;
  TSendAlbum& operator=(const TSendAlbum&) = delete;

  // Once per window: reads connect.cfg and starts the preparation (not in the batch mode). With
  // a catalogue not served from the cache the product list is built from it; otherwise the
  // preparation fetches it.
  void InitializeSend(bool servedFromCache,
                      const std::vector<foundation::dbinterface::albumData>& catalogue);
  // The preparation's end, on the user-interface thread.
  void OnPreparationDone(TInitSoapResult result);
  // True when the product may be ordered; otherwise the refusal was shown.
  bool CheckProduct(const std::string& productId, const std::string& productCode);

  // Product, code and edition of the order, handed in before the window is shown.
  void SetOrder(std::string productId, std::string productCode);
  // Direct sending, self-registration and the password reminder allowed.
  void ShowSendDialog(bool directAllowed, bool selfRegistration);
  // The channel page's "Siguiente" for the direct channel. True when the send action runs next.
  bool ChannelNext(const TSendContext& context);
  // The channel page's "Siguiente" for the web page: its instructions.
  void ChannelNextWeb();
  // The registration choice's "Siguiente": true for "Deseo registrarme como usuario".
  void RegistrationChoiceNext(bool newCustomer);
  // The registration choice's "Anterior".
  void ChoicePrevious() { FPage = TSendPage::Channel; }
  void LoginPrevious();
  void RegistrationFormPrevious();

  void LoadSavedLogin();
  void SaveLogin(const std::string& mail, const std::string& password, bool remember);
  // The login page's "Siguiente" with its fields; true when the customer is known and the send
  // action runs next.
  bool Login();
  // "He olvidado mi contraseña".
  void RemindPassword();
  // The registration form's "Siguiente"; true when registered and the send action runs next.
  bool Register();
  // The shop code of "VRT" distributors, asked once per run; true when the order may go on.
  bool AskShopCode();

  // The send action's registration: checks the album against the variant's page count and,
  // for the direct channel, asks the order service for an order number ("?" for the web page,
  // whose client id becomes 0). profCode: the last professional login's code. Nullopt after the
  // refusal was shown.
  std::optional<std::string> RegisterOrder(const TAlbumPages& album, int variantPages, int copies,
                                           const std::string& profCode);

  // Tells the order service which files the order's upload left, each with its CRC; checkCrc
  // asks the lab to verify them where the FTP server did not. True when the lab confirms the
  // order. Raises EOrderError with the service's error after showing it.
  bool ReportSentFiles(const std::string& orderNumber, const std::string& fileList, bool checkCrc,
                       const std::string& profCode);
  // The confirmed order's customer area, logged in with the registration form's e-mail and
  // password: for the send window's own view only, never for a log.
  std::string PaymentUrl(const std::string& language, const std::string& profCode) const;
  // The web-page channel's upload page.
  std::string WebUploadUrl(int copies, const std::string& language) const;
  // The production server's account for the order's product (port 21 unless the host names
  // one). Raises EOrderError with the system's text when the service gives none.
  TOrderFtpAccount FtpAccount();

  TPreparation Preparation() const { return FPreparation; }
  bool Prepared() const { return FPrepared; }
  TSendPage Page() const { return FPage; }
  TSendPanel Panel() const { return FPanel; }
  // The registration form is for a new customer (terms shown, e-mail editable).
  bool NewCustomerForm() const { return FNewCustomerForm; }
  const TDistributorFlags& Distributor() const { return FDistributor; }
  const std::vector<Tprod>& Products() const { return FProducts; }
  int32_t ClientId() const { return FClientId; }
  const std::string& CustomerMail() const { return FCustomerMail; }
  const std::string& ShopCode() const { return FShopCode; }
  const std::string& DistributorId() const { return FDistributorId; }
  bool DirectAllowed() const { return FDirectAllowed; }

  // The login page's fields.
  std::string LoginMail, LoginPassword;
  bool LoginRemember = false;
  TRegistrationForm Form;
  std::optional<bool> ChoiceRegistered;  // the registration choice's radios

 private:
  // Raises while connect.cfg lacks the services (the error page).
  foundation::TsoapFuncs& Funcs();
  bool ServiceCall(const std::function<void()>& call);
  void AddCatalogue(const std::vector<foundation::dbinterface::albumData>& catalogue);
  bool Accept(int32_t clientId, const std::string& mail);
  void ShowRegistrationChoice();

  ISendDialogs& FDialogs;
  std::filesystem::path FConnectFile;
  foundation::TUserData FUserData;
  bool FInitialized = false;
  bool FBatchMode = false;
  bool FPrepared = false;
  bool FSelfRegistration = false;
  bool FDirectAllowed = true;
  TPreparation FPreparation = TPreparation::Preparing;
  TSendPage FPage = TSendPage::None;
  TSendPanel FPanel = TSendPanel::Direct;
  bool FServiceFailed = false;  // the last service call got no answer
  bool FNewCustomerForm = false;
  std::string FDistributorId;
  // The installation's scheme, before the services' hosts and the customer area's.
  std::string FPayServices, FScheme;
  std::string FProductId, FProductCode;
  std::string FShopCode;
  std::string FFirstServer;
  int32_t FClientId = -1;
  std::string FCustomerMail;
  TDistributorFlags FDistributor;
  std::vector<Tprod> FProducts;
  std::unique_ptr<foundation::TsoapFuncs> FFuncs;
  // Tells a queued end of the preparation whether this window still exists.
  std::shared_ptr<TSendAlbum*> FAlive;
  std::unique_ptr<TInitSoap> FInitSoap;
};

}  // namespace order
