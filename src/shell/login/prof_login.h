#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/settings/user_data.h"

namespace foundation {
class TsoapFuncs;
}

namespace shell {

enum class TProfLoginStatus {
  LoggedIn,
  ConnectionError,  // "Ha ocurrido un error de conexión con los servicios web"
  Rejected,         // IDS_0 and the client id's text (RejectionText)
};

struct TProfLoginOutcome {
  TProfLoginStatus Status = TProfLoginStatus::ConnectionError;
  int ClientId = 0;
  bool RememberFailed = false;
};

// What the professional login window fills in from "user.data"; the code stays as it was when
// nothing is remembered.
struct TProfLoginFields {
  std::optional<std::string> ProfCode;
  std::string User;
  std::string Password;
  bool Remember = false;
};

// The decisions of the professional login: the check against the customer service, the result
// that the start page, the catalogue, the open-project window and the send form read for the
// rest of the run, and the remembered login.
class TProfLogin {
 public:
  TProfLogin(std::filesystem::path connectFile, foundation::TUserData userData);
  ~TProfLogin();
  TProfLogin(TProfLogin&&) noexcept;
  TProfLogin& operator=(TProfLogin&&) noexcept;

  // Reads connect.cfg: the distributor, the server list and the customer service path.
  void Prepare();
  // The distributor the window was opened for.
  void SetDistributorId(std::string id) { FDistributorId = std::move(id); }

  TProfLoginFields LoadLogin() const;
  // Raises platform::EFileWriteError when "user.data" cannot be written.
  void SaveLogin(const std::string& mail, const std::string& password, const std::string& profCode,
                 bool save);

  // "Aceptar": on success the result of the run is stored and, when asked, remembered.
  TProfLoginOutcome Login(const std::string& profCode, const std::string& user,
                          const std::string& password, bool remember);

  // IDS_0 followed by the text of a rejecting client id; `text` gives a key's wording.
  static std::string RejectionText(int clientId,
                                   const std::function<std::string(std::string_view key)>& text);

  // The result of the run's login: empty, 0 or false until one succeeds.
  static std::string GetProfCode();
  static int GetClientId();
  static std::string GetToken();
  static bool GetCreditActive();
  // At the end of the run.
  static void ClearResult();

 private:
  std::filesystem::path FConnectFile;
  foundation::TUserData FUserData;
  std::string FDistributorId;
  std::unique_ptr<foundation::TsoapFuncs> FService;
};

}  // namespace shell
