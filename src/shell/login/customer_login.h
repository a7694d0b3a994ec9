#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/settings/user_data.h"

namespace shell {

// What the splash tells the customer after a click of its login panel.
enum class TSplashMessage {
  EmptyMail,           // IDS_15
  EmptyPassword,       // IDS_7
  CheckFailed,         // IDS_17
  WrongData,           // IDS_18
  NotConfirmed,        // IDS_22
  RememberFailed,      // the remembered login could not be written
  ReminderNeedsMail,   // IDS_0
  ReminderSent,        // IDS_3
  MailNotRegistered,   // IDS_1
  ReminderFailed,      // IDS_2
  NoRegistrationPage,  // "En estos momentos no podemos abrir la página de registro"
};

// A customer as the customer service answers a login.
struct TCustomer {
  std::string DistributorId;
  std::string CustomerId;
  bool Valid = false;
  bool EmailConfirmed = false;
};

struct TRememberedLogin {
  std::string Mail;
  std::string Password;
  bool Remember = false;
};

// The decisions of the splash's login panel, for the edition whose customers log in to their
// distributor's shop: the login against the customer service, the distributor it moves the
// installation to, the remembered login, the password reminder and the pre-registration page.
//
//   TCustomerLogin login(TConnectSettings::DefaultFile(), TUserData::ForInstallation());
//   login.Prepare();
//   login.OnLoggedIn = [&](const std::string& customerId) { controller.Start(customerId); };
//   for (TSplashMessage m : login.Login(mail, password, remember)) show(m);
class TCustomerLogin {
 public:
  TCustomerLogin(std::filesystem::path connectFile, foundation::TUserData userData);

  // Reads connect.cfg: the distributor, the first server and the customer service path.
  // Raises when no server is configured.
  void Prepare();

  TRememberedLogin LoadLogin() const;
  // Raises platform::EFileWriteError when "user.data" cannot be written.
  void SaveLogin(const std::string& mail, const std::string& password, bool save);

  // Raises when the service cannot be asked (two attempts).
  TCustomer GetCustomer(const std::string& mail, const std::string& password);
  // The service's result; -10 when it cannot be asked.
  int SendPasswordMail(const std::string& mail);

  // "Aceptar": the messages to show, in order. A customer of another distributor moves the
  // installation to it (a failure to write connect.cfg raises and the login goes no further);
  // a confirmed customer is handed to OnLoggedIn and kept for this run in TCustomerSession.
  std::vector<TSplashMessage> Login(const std::string& mail, const std::string& password,
                                    bool remember);
  // "He olvidado la contraseña".
  TSplashMessage RemindPassword(const std::string& mail);
  // "Nuevo registro": the page to open, fetched until one fetch succeeds; empty when it is not
  // known, or when the server gave an address that is no http or https page.
  std::string RegistrationPage();

  const std::filesystem::path& ConnectFile() const { return FConnectFile; }
  const std::string& DistributorId() const { return FDistributorId; }
  // The customer service: scheme, first server and path.
  const std::string& ServiceAddress() const { return FServiceAddress; }

  std::function<void(const std::string& customerId)> OnLoggedIn;

 private:
  std::filesystem::path FConnectFile;
  foundation::TUserData FUserData;
  std::string FScheme;
  std::string FServer;
  std::string FServicePath;
  std::string FServiceAddress;
  std::string FDistributorId;
  std::string FDownloadHost;
  std::string FRegistrationPage;
};

}  // namespace shell
