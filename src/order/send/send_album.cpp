/*
 * Holds the send window's state and decides which page comes next: channel, login, registration or
 * send. InitializeSend comes first; it reads the connection settings, builds the service client
 * and starts a background preparation whose result returns through OnPreparationDone. The direct
 * channel then passes through ChannelNext and, where needed, Login or Register, which settle
 * FClientId and the form. SetOrder has to name the product before that, because the product check,
 * RegisterOrder and FtpAccount use it. Calls to the lab mostly run inside ServiceCall, which turns
 * an exception into a dialog and a false result.
 */
#include "order/send/send_album.h"

#include <charconv>
#include <map>

#include "foundation/settings/connect_settings.h"
#include "foundation/settings/customer_session.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/server_url.h"
#include "order/upload/order_error.h"
#include "platform/ini_file.h"
#include "platform/main_thread.h"
#include "platform/unhandled.h"

namespace order {
namespace {

constexpr int kServiceError = 38;
constexpr int kAlbumWrong = 157;
constexpr int kAskDistributor = 158;
constexpr int kContactingServer = 159;

// Looks the service's code up among the reasons: with {{-3, 73}} the code -3 adds text 73, and a
// code not listed adds 0.
TSendNotice Error(int ids, const std::map<int, int>& reasons = {}, int code = 0) {
  const auto reason = reasons.find(code);
  return {TNoticeKind::Error, ids, reason == reasons.end() ? 0 : reason->second};
}

TSendNotice Notice(int ids, int reason = 0) { return {TNoticeKind::Notice, ids, reason}; }

// The service's answer text as a number; a text that is not one is a service failure.
int32_t AnswerNumber(const std::string& text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "-3" is accepted, since negative answers are refusal codes,
  // while "12a", an empty text and a number too large for 32 bits all throw.
  if (error != std::errc() || end != text.data() + text.size())
    throw std::runtime_error("The service answered no number: " + text);
  return value;
}

}  // namespace

// FAlive holds just this object's address. The preparation's callback keeps a weak reference to it
// and so can tell whether the window still exists.
TSendAlbum::TSendAlbum(ISendDialogs& dialogs, std::filesystem::path connectFile,
                       foundation::TUserData userData)
    : FDialogs(dialogs),
      FConnectFile(std::move(connectFile)),
      FUserData(std::move(userData)),
      FAlive(std::make_shared<TSendAlbum*>(this)) {}

// The preparation is stopped and joined before the service clients it uses go.
TSendAlbum::~TSendAlbum() {
  // First the weak references expire, so a result still in the queue finds no window; then the
  // preparation goes, while the FFuncs it refers to still exists.
  FAlive.reset();
  FInitSoap.reset();
}

void TSendAlbum::InitializeSend(bool servedFromCache,
                                const std::vector<foundation::dbinterface::albumData>& catalogue) {
  // Runs once per object; later calls keep the pages, login and catalogue as they are.
  if (FInitialized) return;
  FInitialized = true;
  FPrepared = false;
  FShopCode.clear();
  FPreparation = TPreparation::Preparing;
  FProductId.clear();

  const foundation::TConnectSettings settings = foundation::TConnectSettings::Read(FConnectFile);
  std::vector<std::string> servers;
  foundation::ReadServerList(platform::TIniFile(FConnectFile), servers);
  // Done before the test for an empty list, so a list of blank names counts as having no server.
  std::erase(servers, std::string());
  FDistributorId = settings.DistributorId;
  FPayServices = settings.PayServices;
  FScheme = settings.UrlScheme;
  FBatchMode = settings.LiteOn;
  FFirstServer = servers.empty() ? "" : servers.front();
  // Outside batch mode all these settings are needed. Without one of them the Error page stays up
  // and FFuncs is not created, so Funcs throws on use.
  if (!FBatchMode &&
      (FDistributorId.empty() || servers.empty() || settings.ClientServices.empty() ||
       settings.DbInterface.empty() || settings.PayServices.empty())) {
    FPage = TSendPage::Error;
    LoadSavedLogin();
    return;
  }
  FFuncs = std::make_unique<foundation::TsoapFuncs>(FScheme, 0, settings.DbInterface,
                                                    settings.ClientServices, servers);
  FClientId = -1;
  FCustomerMail.clear();
  if (!FBatchMode) {
    if (!servedFromCache) AddCatalogue(catalogue);
    FInitSoap = std::make_unique<TInitSoap>(
        TInitSoapRequest{FDistributorId, FClientId, FCustomerMail, servedFromCache}, *FFuncs,
        FConnectFile.parent_path() / "connect5.log");
    // The result is passed on through the queue, and the weak reference is locked only when the
    // queued function runs. A window destroyed in between is thus skipped.
    FInitSoap->Start([alive = std::weak_ptr<TSendAlbum*>(FAlive)](TInitSoapResult result) {
      try {
        platform::Queue([alive, result] {
          if (const auto window = alive.lock()) (*window)->OnPreparationDone(result);
        });
      } catch (const std::exception&) {
        platform::ReportCurrentException("TInitSoap");
      }
    });
  }
  LoadSavedLogin();
}

void TSendAlbum::OnPreparationDone(TInitSoapResult result) {
  // Has to precede Form.Fill, which selects the country by looking up the client's province.
  if (result.ProvincesReceived) Form.Countries.Fill(result.Provinces);
  if (!result.Registered) {
    // An unknown customer is a normal outcome that leads to the channel page; any other failure
    // blocks CheckProduct with its own error.
    if (result.NotRegistered) {
      FPage = TSendPage::Channel;
      ChoiceRegistered.reset();
      FPreparation = TPreparation::NotRegistered;
    } else {
      FPreparation = TPreparation::Failed;
    }
  } else {
    if (result.ClientData) Form.Fill(*result.ClientData);
    FPage = TSendPage::Send;
    FPreparation = TPreparation::Customer;
  }
  FDistributor = result.Distributor;
  AddCatalogue(result.Catalogue);
  FPrepared = true;
  // The result was passed by value, so nothing used here goes with the preparation.
  FInitSoap.reset();
}

// Appends and does not merge, so one product id may occur in several entries. Albums with an error
// or without a catalogue are left out.
void TSendAlbum::AddCatalogue(const std::vector<foundation::dbinterface::albumData>& catalogue) {
  for (const auto& album : catalogue) {
    if (album.errorCode != 0 || !album.catalogo || album.catalogo->empty()) continue;
    Tprod product{album.idProducto.value_or(""), {}};
    for (const auto& item : *album.catalogo)
      product.Codes.push_back({item.codigoProducto.value_or("")});
    FProducts.push_back(std::move(product));
  }
}

// Refusals are tested from the general to the particular: still preparing, preparation failed, no
// catalogue at all, and last this product and code missing. Each shows its own text.
bool TSendAlbum::CheckProduct(const std::string& productId, const std::string& productCode) {
  if (FPreparation == TPreparation::Preparing) {
    FDialogs.Show(Notice(40));
    return false;
  }
  if (FPreparation == TPreparation::Failed) {
    FDialogs.Show(Error(39));
    return false;
  }
  if (FProducts.empty()) {
    FDialogs.Show(Notice(51, 52));
    return false;
  }
  for (const Tprod& product : FProducts) {
    // Goes on after an entry with the right id but without the code, since a later entry may have
    // the same id.
    if (product.Id != productId) continue;
    for (const TSubprod& code : product.Codes)
      if (code.Code == productCode) return true;
  }
  FDialogs.Show(Notice(55));
  return false;
}

void TSendAlbum::SetOrder(std::string productId, std::string productCode) {
  FProductId = std::move(productId);
  FProductCode = std::move(productCode);
}

void TSendAlbum::ShowSendDialog(bool directAllowed, bool selfRegistration) {
  FSelfRegistration = selfRegistration;
  FDirectAllowed = directAllowed;
  // An existing user file preselects the registered customer, but does not override a choice
  // already made.
  if (!ChoiceRegistered && std::filesystem::exists(FUserData.FileName())) ChoiceRegistered = true;
  if (FPage != TSendPage::Error) FPage = TSendPage::Channel;
}

// This channel needs no login or product check; RegisterOrder later gives it client 0.
void TSendAlbum::ChannelNextWeb() {
  FPanel = TSendPanel::Web;
  FPage = TSendPage::Send;
}

// Returns true only when the send page has been reached. False means either a refusal or that
// another page, now in FPage, has to be filled in first.
bool TSendAlbum::ChannelNext(const TSendContext& context) {
  if (!AskShopCode()) return false;
  FPage = TSendPage::None;
  FPanel = TSendPanel::Direct;
  // Batch mode starts no preparation, so FPreparation would still say Preparing and the check
  // would refuse every order.
  if (!FBatchMode && !CheckProduct(FProductId, FProductCode)) return false;
  if (FDistributorId == foundation::kProfessionalDistributor) {
    std::optional<foundation::folianto_services::clientData> client;
    if (!ServiceCall([&] {
          client = Funcs().GetClientData(context.ProfClientId, FDistributorId);
          // Thrown inside the call on purpose: a missing record then gets the same dialog as a
          // service that fails.
          if (!client) throw std::runtime_error("no client record");
        }))
      return false;
    FClientId = AnswerNumber(context.ProfClientId);
    FCustomerMail = client->email.value_or("");
    Form.Fill(*client);
    FPage = TSendPage::Send;
    FPreparation = TPreparation::Customer;
    return true;
  }
  if (FSelfRegistration && !context.CustomerLoggedIn) {
    ShowRegistrationChoice();
    return false;
  }
  ChoiceRegistered = true;
  // Set before the attempt, so a login the lab refuses leaves the customer on this page.
  FPage = TSendPage::Login;
  if (!context.CustomerLoggedIn) return false;
  // The splash's login, also when it was not remembered in "user.data".
  if (const auto session = foundation::TCustomerSession::Get()) {
    LoginMail = session->Mail;
    LoginPassword = session->Password;
  }
  if (Login()) return true;
  // The lab did not answer: the splash's login still holds, and the channel page's "Siguiente"
  // tries it again. A login the lab refused needs the login page.
  if (FServiceFailed) FPage = TSendPage::Channel;
  return false;
}

void TSendAlbum::ShowRegistrationChoice() {
  ChoiceRegistered.reset();
  FPage = TSendPage::RegistrationChoice;
}

void TSendAlbum::RegistrationChoiceNext(bool newCustomer) {
  // A loaded client record may have left an answer here; without it Validate makes the new
  // customer choose.
  if (newCustomer) Form.Marketing.reset();
  FNewCustomerForm = newCustomer;
  FPage = newCustomer ? TSendPage::RegistrationForm : TSendPage::Login;
}

// Goes back the way ChannelNext came: the registration choice was shown only with
// self-registration.
void TSendAlbum::LoginPrevious() {
  if (FSelfRegistration) {
    ShowRegistrationChoice();
  } else {
    FPage = TSendPage::Channel;
  }
}

void TSendAlbum::RegistrationFormPrevious() { ShowRegistrationChoice(); }

void TSendAlbum::LoadSavedLogin() {
  LoginRemember = FUserData.Remember();
  LoginMail = LoginRemember ? FUserData.Mail() : "";
  LoginPassword = LoginRemember ? FUserData.Password() : "";
}

// A failed write is shown but not passed on, so the login itself still counts.
void TSendAlbum::SaveLogin(const std::string& mail, const std::string& password, bool remember) {
  try {
    if (remember) {
      FUserData.WriteLogin(mail, password);
    } else {
      FUserData.WriteForgotten();
    }
  } catch (const std::exception&) {
    FDialogs.Show(Error(3));
  }
}

foundation::TsoapFuncs& TSendAlbum::Funcs() {
  if (!FFuncs) throw std::runtime_error("The web services are not configured");
  return *FFuncs;
}

// FServiceFailed tells a lab that did not answer from one that refused, a difference the false
// result of Login hides. It is cleared at the start of each call.
bool TSendAlbum::ServiceCall(const std::function<void()>& call) {
  FServiceFailed = false;
  try {
    call();
    return true;
  } catch (const std::exception&) {
    FServiceFailed = true;
    FDialogs.Show(Error(kServiceError));
    return false;
  }
}

bool TSendAlbum::Login() {
  if (LoginMail.empty()) {
    FDialogs.Show(Notice(188, 189));
    return false;
  }
  // Without a password there is no login: after a yes the lab is asked to send it, and the result
  // is false either way. An answer of -2 shows error 191 with reason 75.
  if (LoginPassword.empty()) {
    int32_t code = 0;
    if (FDialogs.Ask(190) &&
        ServiceCall([&] { code = Funcs().EnviaPassword(FDistributorId, LoginMail); }))
      FDialogs.Show(code < 0 ? Error(191, {{-3, 194}, {-2, 75}, {-1, 71}}, code) : Notice(43));
    return false;
  }
  int32_t id = 0;
  if (!ServiceCall([&] {
        id = AnswerNumber(Funcs().GetClientId(FDistributorId, LoginMail, LoginPassword));
      }))
    return false;
  // A negative id is a refusal, not a client: -3 shows error 195 with reason 75.
  if (id < 0) {
    FDialogs.Show(Error(195, {{-4, 71}, {-3, 75}, {-2, 72}, {-1, 198}}, id));
    return false;
  }
  std::optional<foundation::folianto_services::clientData> client;
  if (!ServiceCall([&] { client = Funcs().GetClientData(std::to_string(id), FDistributorId); }))
    return false;
  // Nothing is taken over until both calls have succeeded, so a failed attempt keeps the previous
  // client and does not touch the saved login.
  FClientId = id;
  FCustomerMail = LoginMail;
  SaveLogin(LoginMail, LoginPassword, LoginRemember);
  // A missing record is accepted here, unlike in the professional branch of ChannelNext; the form
  // then keeps what it had.
  if (client) Form.Fill(*client);
  FPage = TSendPage::Send;
  FPreparation = TPreparation::Customer;
  return true;
}

void TSendAlbum::RemindPassword() {
  if (LoginMail.empty()) {
    FDialogs.Show(Notice(200));
    return;
  }
  int32_t code = 0;
  if (!ServiceCall([&] { code = Funcs().EnviaPassword(FDistributorId, LoginMail); })) return;
  if (code >= 0) {
    FDialogs.Show(Notice(43));
  } else {
    // These reasons differ from the ones Login uses for the same service: -2 gives 194, -1 gives
    // 71 and any other negative code 204.
    const int reason = code == -2 ? 194 : code == -1 ? 71 : 204;
    FDialogs.Show({TNoticeKind::Error, 191, reason});
  }
}

bool TSendAlbum::Register() {
  if (const auto refusal = Form.Validate()) {
    // Key 0, a form without a country, is refused without a dialog.
    if (refusal->Ids != 0) FDialogs.Show(*refusal);
    return false;
  }
  // The values are matched by position, so their order must follow the fields of TPerson.
  const foundation::TsoapFuncs::TPerson person{Form.Nombre,
                                               Form.Apellidos,
                                               Form.Direccion,
                                               Form.Localidad,
                                               Form.Countries.SelectedProvinceName(),
                                               Form.CPostal,
                                               Form.TelFijo,
                                               Form.TelMovil};
  int32_t result = 0;
  std::string message;
  if (!ServiceCall([&] {
        result = Funcs().RegistroUsuario(FDistributorId, person, Form.Email, Form.Password,
                                         Form.Marketing.value_or(false), message);
      }))
    return false;
  // Several codes may share a reason: -4 and -2 both show 72, while -5 shows 74.
  if (result < 0) {
    FDialogs.Show(Error(70, {{-6, 75}, {-5, 74}, {-4, 72}, {-3, 73}, {-2, 72}, {-1, 71}}, result));
    return false;
  }
  FClientId = result;
  FCustomerMail = Form.Email;
  // A text sent by the service takes the place of the standard notice 69.
  FDialogs.Show(message.empty() ? Notice(69) : TSendNotice{TNoticeKind::Notice, 0, 0, message});
  FPage = TSendPage::Send;
  return true;
}

bool TSendAlbum::AskShopCode() {
  // Only distributors starting with "VRT" need a code, and once one has been accepted the question
  // is not repeated.
  if (!FDistributorId.starts_with("VRT") || !FShopCode.empty()) return true;
  const std::optional<std::string> code = FDialogs.AskShopCode(FUserData.ShopCode());
  // No value means the question was left unanswered, which stops without a message; an empty code
  // gets error 208.
  if (!code) return false;
  if (code->empty()) {
    FDialogs.Show(Error(208));
    return false;
  }
  // Starting below zero lets a call that throws end in the refusal below.
  int32_t answer = -1;
  try {
    answer = Funcs().ValidaCodigoVDist(FDistributorId, *code);
  } catch (const std::exception& e) {
    FDialogs.Show({TNoticeKind::Error, 209, 0, e.what()});
  }
  if (answer < 0) {
    FDialogs.ShowInvalidShopCode(foundation::TServerUrl::Parse(FFirstServer).Host);
    return false;
  }
  try {
    // A code that cannot be saved is still valid for this session; only the proposal for next time
    // is lost.
    FUserData.WriteShopCode(*code);
  } catch (const std::exception&) {
    FDialogs.Show(Error(3));
  }
  FShopCode = *code;
  return true;
}

std::optional<std::string> TSendAlbum::RegisterOrder(const TAlbumPages& album, int variantPages,
                                                     int copies, const std::string& profCode) {
  if (!TOrderRegistration::PagesFit(album, variantPages)) {
    FDialogs.Show({TNoticeKind::Error, kAlbumWrong, kAskDistributor});
    return std::nullopt;
  }
  // The web channel registers nothing with the lab: "?" stands in for the order number, so the
  // caller sees a value and goes on.
  if (FPanel == TSendPanel::Web) {
    FClientId = 0;
    return "?";
  }
  FDialogs.Show({TNoticeKind::Status, kContactingServer});
  const std::string distributor =
      TOrderRegistration::DistributorText(FDistributorId, FShopCode, profCode);
  std::string answer;
  if (!ServiceCall([&] {
        answer = Funcs().NuevoPedido(distributor, std::to_string(FClientId), FProductId, copies,
                                     FProductCode, "", "", "", "", "", "", 0);
      }))
    return std::nullopt;
  const int32_t number = TOrderRegistration::OrderNumber(answer);
  // The service's own text is returned, not the parsed number; the number only separates success
  // from refusal.
  if (number > 0) return answer;
  if (const auto refusal = TOrderRegistration::Refusal(number, distributor))
    FDialogs.Show(*refusal);
  return std::nullopt;
}

// Not wrapped in ServiceCall: the exceptions reach TSendAction::Start, which shows their text on
// the gauge and gives up the order.
TOrderFtpAccount TSendAlbum::FtpAccount() {
  const std::optional<foundation::folianto_services::ftpData> data =
      Funcs().GetDadesFtp(FProductId);
  if (!data) throw EOrderError("ftpd=nil");
  if (data->errorCode != 0) throw EOrderError("ftpd.errocode=" + std::to_string(data->errorCode));
  return {data->ftp_url.value_or(""), data->usr_input.value_or(""), data->pwd_input.value_or(""),
          data->ftp_passive};
}

// False means the lab answered and did not confirm. A failed call is shown here and raised again
// as EOrderError, so the caller can tell the two apart.
bool TSendAlbum::ReportSentFiles(const std::string& orderNumber, const std::string& fileList,
                                 bool checkCrc, const std::string& profCode) {
  try {
    return Funcs().PedidoEnviado(TOrderRegistration::ReportDistributor(FDistributorId, profCode),
                                 orderNumber, fileList, checkCrc);
  } catch (const std::exception& e) {
    FDialogs.Show({TNoticeKind::Error, kServiceError, 0, std::string(": ") + e.what()});
    throw EOrderError(e.what());
  }
}

// Takes the login from the form, so Fill or a registration must have set the mail and password
// before.
std::string TSendAlbum::PaymentUrl(const std::string& language, const std::string& profCode) const {
  return TPaymentPage::Url(
      FScheme, FPayServices,
      {Form.Email, Form.Password, TOrderRegistration::ReportDistributor(FDistributorId, profCode),
       language});
}

std::string TSendAlbum::WebUploadUrl(int copies, const std::string& language) const {
  return TWebOrder::UploadUrl(FScheme, FPayServices, FDistributorId, copies, language);
}

}  // namespace order
