/*
 * Logs a customer in against the customer service and carries out what follows from the answer.
 * Prepare reads the connect file into the members from which the service and web calls are built,
 * so it has to run before them. Login tests its input, asks the service through GetCustomer, may
 * move the installation to another distributor, and ends by filling the session and calling
 * OnLoggedIn. GetCustomer raises when it gets no record, and Login turns that into a message.
 */
#include "shell/login/customer_login.h"

#include <pugixml.hpp>

#include "foundation/settings/connect_settings.h"
#include "foundation/settings/customer_session.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/http_get.h"
#include "foundation/soap/soap_funcs.h"
#include "foundation/soap/soap_settings.h"
#include "foundation/util/util.h"
#include "platform/ini_file.h"
#include "shell/login/login_error.h"

namespace shell {

namespace {

constexpr int kLinksTimeout = 5000;
// Negative, so RemindPassword does not take it for a sent mail, and different from -2, so it ends
// as ReminderFailed.
constexpr int kReminderServiceError = -10;
constexpr int kMailNotRegistered = -2;

}  // namespace

TCustomerLogin::TCustomerLogin(std::filesystem::path connectFile, foundation::TUserData userData)
    : FConnectFile(std::move(connectFile)), FUserData(std::move(userData)) {}

void TCustomerLogin::Prepare() {
  const platform::TIniFile connect(FConnectFile);
  std::vector<std::string> servers;
  foundation::ReadServerList(connect, servers);
  // Tested before the first member is assigned, so a raise here leaves the object as it was.
  if (servers.front().empty()) throw ELoginError("connect.cfg names no server");
  const foundation::TConnectSettings settings = foundation::TConnectSettings::Read(FConnectFile);
  FScheme = foundation::TSoapSettings::Read(FConnectFile).UrlScheme;
  FServer = servers.front();
  FServicePath = settings.ClientServices;
  FDistributorId = settings.DistributorId;
  FDownloadHost = settings.DownloadHost;
  FServiceAddress = FScheme + FServer + FServicePath;
}

TRememberedLogin TCustomerLogin::LoadLogin() const {
  if (!FUserData.Remember()) return {};
  return {FUserData.Mail(), FUserData.Password(), true};
}

void TCustomerLogin::SaveLogin(const std::string& mail, const std::string& password, bool save) {
  if (save)
    FUserData.WriteLogin(mail, password);
  else
    FUserData.WriteForgotten();
}

TCustomer TCustomerLogin::GetCustomer(const std::string& mail, const std::string& password) {
  foundation::TsoapFuncs service(FScheme, 0, {}, FServicePath, {FServer});
  const auto answer = service.GetCliente(FDistributorId, mail, password);
  if (!answer) throw ELoginError("The customer service gave no customer record");
  // A negative id is the service's refusal, while 0 still counts as valid. Login reports a refusal
  // as WrongData but a missing record, raised above, as CheckFailed.
  return {std::to_string(answer->id_profesional), std::to_string(answer->id), answer->id >= 0,
          answer->email_confirmed};
}

int TCustomerLogin::SendPasswordMail(const std::string& mail) {
  try {
    foundation::TsoapFuncs service(FScheme, 0, {}, FServicePath, {FServer});
    return service.EnviaPassword(FDistributorId, mail);
  } catch (const std::exception&) {
    return kReminderServiceError;
  }
}

std::vector<TSplashMessage> TCustomerLogin::Login(const std::string& mail,
                                                  const std::string& password, bool remember) {
  if (mail.empty()) return {TSplashMessage::EmptyMail};
  if (password.empty()) return {TSplashMessage::EmptyPassword};
  TCustomer customer;
  try {
    customer = GetCustomer(mail, password);
  } catch (const std::exception&) {
    return {TSplashMessage::CheckFailed};
  }
  if (!customer.Valid) return {TSplashMessage::WrongData};
  // Comes before the e-mail test, so an unconfirmed customer moves the installation too. The file
  // is written first: if that raises, FDistributorId keeps its old value. With 12 stored and 40
  // answered, both become 40, and a later password reminder asks for 40.
  if (customer.DistributorId != FDistributorId) {
    platform::TIniFile(FConnectFile).WriteString("IDS", "idDiST", customer.DistributorId);
    FDistributorId = customer.DistributorId;
  }
  std::vector<TSplashMessage> messages;
  // A failed save adds a message but does not stop the login. Without remember nothing is written
  // here, so a login remembered earlier stays.
  if (remember) {
    try {
      SaveLogin(mail, password, true);
    } catch (const std::exception&) {
      messages.push_back(TSplashMessage::RememberFailed);
    }
  }
  if (!customer.EmailConfirmed) {
    messages.push_back(TSplashMessage::NotConfirmed);
    return messages;
  }
  // Set before the callback, so that the handler already finds the session filled.
  foundation::TCustomerSession::Set({mail, password});
  if (OnLoggedIn) OnLoggedIn(customer.CustomerId);
  return messages;
}

TSplashMessage TCustomerLogin::RemindPassword(const std::string& mail) {
  if (mail.empty()) return TSplashMessage::ReminderNeedsMail;
  const int result = SendPasswordMail(mail);
  if (result >= 0) return TSplashMessage::ReminderSent;
  return result == kMailNotRegistered ? TSplashMessage::MailNotRegistered
                                      : TSplashMessage::ReminderFailed;
}

std::string TCustomerLogin::RegistrationPage() {
  if (FRegistrationPage.empty()) {
    try {
      const std::string page = foundation::HttpGet(
          FScheme + FDownloadHost +
              "/webservices/folianto.asmx/GetLinksId?idProfesional=" + FDistributorId,
          kLinksTimeout, kLinksTimeout);
      pugi::xml_document links;
      // pugixml answers a missing root or child with a null node whose text is empty, so no
      // separate test for the element is needed.
      const std::string link =
          links.load_string(page.c_str())
              ? links.document_element().child("pre_registro").text().as_string()
              : "";
      // An address the desktop would open as a program or a file stays unknown.
      if (foundation::TUtil::IsWebAddress(link)) FRegistrationPage = link + "?id=" + FDistributorId;
    } catch (const std::exception&) {
      // Left unknown: the next click tries again.
    }
  }
  return FRegistrationPage;
}

}  // namespace shell
