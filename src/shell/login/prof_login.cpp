/*
 * Checks a professional's login against the customer service and keeps the result in one record
 * shared by the whole process. Prepare builds the service object that Login calls. Login turns the
 * service's text answer into a number whose sign separates rejection from success, and only a
 * success overwrites the record. The static getters and ClearResult work on that record under its
 * lock, so they need no TProfLogin object.
 */
#include "shell/login/prof_login.h"

#include <charconv>
#include <mutex>

#include "foundation/settings/connect_settings.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/soap_funcs.h"
#include "foundation/soap/soap_settings.h"
#include "platform/ini_file.h"
#include "shell/login/login_error.h"

namespace shell {

namespace {

struct TProfResult {
  std::mutex Lock;
  std::string ProfCode;
  int ClientId = 0;
  std::string Token;
  bool CreditActive = false;
};

// A local static is built on the first call, and the language makes that first call thread-safe.
TProfResult& Result() {
  static TProfResult result;
  return result;
}

// The whole text has to be one int: "-3" gives -3, while "", "12a", " 12" and a number beyond the
// range of int raise.
int ClientIdOf(const std::string& text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw ELoginError("The client id \"" + text + "\" is not a number");
  return value;
}

}  // namespace

TProfLogin::TProfLogin(std::filesystem::path connectFile, foundation::TUserData userData)
    : FConnectFile(std::move(connectFile)), FUserData(std::move(userData)) {}

// Defined here because the header only declares TsoapFuncs, and unique_ptr needs the complete type
// to delete it.
TProfLogin::~TProfLogin() = default;
TProfLogin::TProfLogin(TProfLogin&&) noexcept = default;
TProfLogin& TProfLogin::operator=(TProfLogin&&) noexcept = default;

void TProfLogin::Prepare() {
  const platform::TIniFile connect(FConnectFile);
  std::vector<std::string> servers;
  foundation::ReadServerList(connect, servers);
  const foundation::TConnectSettings settings = foundation::TConnectSettings::Read(FConnectFile);
  // Overwrites an id given earlier through SetDistributorId, so that call has to come after
  // Prepare to take effect.
  FDistributorId = settings.DistributorId;
  FService = std::make_unique<foundation::TsoapFuncs>(
      foundation::TSoapSettings::Read(FConnectFile).UrlScheme, 0, std::string(),
      settings.ClientServices, servers);
}

TProfLoginFields TProfLogin::LoadLogin() const {
  if (!FUserData.Remember()) return {};
  return {FUserData.ProfCode(), FUserData.Mail(), FUserData.Password(), true};
}

void TProfLogin::SaveLogin(const std::string& mail, const std::string& password,
                           const std::string& profCode, bool save) {
  if (save)
    FUserData.WriteLogin(mail, password, profCode);
  else
    FUserData.WriteForgotten();
}

TProfLoginOutcome TProfLogin::Login(const std::string& profCode, const std::string& user,
                                    const std::string& password, bool remember) {
  TProfLoginOutcome outcome;
  std::string token;
  bool credit = false;
  try {
    // Caught just below, so an unprepared object, a failed call and an answer that is no number
    // all end as ConnectionError with ClientId still 0.
    if (!FService) throw ELoginError("The professional login is not prepared");
    // The distributor and the code travel as one text: 12 and "7" become "12_7". Token and credit
    // go into locals, so a rejection leaves the shared record untouched.
    outcome.ClientId = ClientIdOf(
        FService->GetProfClientId(FDistributorId + "_" + profCode, user, password, token, credit));
  } catch (const std::exception&) {
    outcome.Status = TProfLoginStatus::ConnectionError;
    return outcome;
  }
  if (outcome.ClientId < 0) {
    outcome.Status = TProfLoginStatus::Rejected;
    return outcome;
  }
  {
    // The block ends the lock before SaveLogin writes its file. The record is already stored by
    // then, so a failed save does not undo the login.
    TProfResult& result = Result();
    const std::lock_guard lock(result.Lock);
    result.ProfCode = profCode;
    result.ClientId = outcome.ClientId;
    result.Token = token;
    result.CreditActive = credit;
  }
  outcome.Status = TProfLoginStatus::LoggedIn;
  if (remember) {
    try {
      SaveLogin(user, password, profCode, true);
    } catch (const std::exception&) {
      outcome.RememberFailed = true;
    }
  }
  return outcome;
}

std::string TProfLogin::RejectionText(
    int clientId, const std::function<std::string(std::string_view key)>& text) {
  std::string message = text("IDS_0");
  // The key numbers do not follow the ids: -2 takes IDS_4 and -1 takes IDS_3. An id outside the
  // four, such as -7, gives the IDS_0 text alone.
  switch (clientId) {
    case -4:
      return message + text("IDS_1") + "\r\n";
    case -3:
      return message + text("IDS_2");
    case -2:
      return message + text("IDS_4");
    case -1:
      return message + text("IDS_3");
    default:
      return message;
  }
}

std::string TProfLogin::GetProfCode() {
  // The returned copy is made before the lock is released.
  const std::lock_guard lock(Result().Lock);
  return Result().ProfCode;
}

int TProfLogin::GetClientId() {
  const std::lock_guard lock(Result().Lock);
  return Result().ClientId;
}

std::string TProfLogin::GetToken() {
  const std::lock_guard lock(Result().Lock);
  return Result().Token;
}

bool TProfLogin::GetCreditActive() {
  const std::lock_guard lock(Result().Lock);
  return Result().CreditActive;
}

void TProfLogin::ClearResult() {
  TProfResult& result = Result();
  const std::lock_guard lock(result.Lock);
  result.ProfCode.clear();
  result.ClientId = 0;
  result.Token.clear();
  result.CreditActive = false;
}

}  // namespace shell
