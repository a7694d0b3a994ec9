/*
 * Runs the customer login against a lab service and checks three things after each step: the
 * messages returned, the operations in the lab's journal, and what is left in the installation's
 * files. Each test prepares a login through the fixture, whose callback notes the customer id of a
 * completed login. Where storage matters, a second login object on the same files reads back what
 * the first one wrote. The confirmed session is shared by the whole process, so the test that
 * looks at it clears it before and after.
 */
#include "shell/login/customer_login.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/settings/connect_settings.h"
#include "foundation/settings/customer_session.h"
#include "login_fixture.h"
#include "platform/cp1252.h"
#include "platform/ini_file.h"

namespace shell {
namespace {

using M = TSplashMessage;

constexpr const char* kMail = "lucia.martin@example.com";
constexpr const char* kPassword = "Pilar2024";

class CustomerLoginTest : public ::testing::Test {
 protected:
  // Every call builds a new login over the same files, so a second one sees just what was stored
  // on disk. The callback captures the fixture, not the local object, and so stays valid when the
  // login is returned.
  TCustomerLogin Prepared() {
    TCustomerLogin login(installation_.ConnectFile(), installation_.UserData());
    login.Prepare();
    login.OnLoggedIn = [this](const std::string& id) { started_ = id; };
    return login;
  }

  LoginInstallation installation_;
  // Empty until the callback runs, which tells "not called" apart from a call with an empty id.
  std::optional<std::string> started_;
};

// One login object takes all the cases in turn, so a refusal must not disturb the attempts after
// it.
TEST_F(CustomerLoginTest, LoginAnswersInThePanelsOrder) {
  const struct {
    const char* name;
    const char* mail;
    const char* password;
    std::vector<M> messages;
  } cases[] = {
      {"no e-mail", "", kPassword, {M::EmptyMail}},
      {"no password", kMail, "", {M::EmptyPassword}},
      {"wrong password", kMail, "clave", {M::WrongData}},
      {"unknown customer", "nadie@example.com", kPassword, {M::WrongData}},
      {"unconfirmed e-mail", "inigo.ibanez@example.com", "Añoranza7", {M::NotConfirmed}},
  };
  TCustomerLogin login = Prepared();
  for (const auto& c : cases) {
    EXPECT_EQ(login.Login(c.mail, c.password, false), c.messages) << c.name;
    // Nothing resets started_ between cases, so a callback in an earlier case would also fail the
    // later ones.
    EXPECT_FALSE(started_) << c.name;
  }
  EXPECT_TRUE(login.Login(kMail, kPassword, false).empty());
  EXPECT_EQ(started_, "101");
  // Only the checks that reach the service ask it, each once with the typed texts signed.
  const std::vector<std::string> operations = installation_.Operations();
  // Four calls: wrong password, unknown customer, unconfirmed e-mail and the final success. The
  // two cases with an empty field are answered locally and leave no journal entry.
  EXPECT_EQ(operations, std::vector<std::string>(4, "getCliente"));
  EXPECT_EQ(installation_.Lab().Journal().back()["args"]["email"], kMail);
}

TEST_F(CustomerLoginTest, ConfirmedLoginIsKeptInMemoryForTheRunOnly) {
  // The session is static and outlives a test, so one left by another test would make the first
  // check below fail.
  foundation::TCustomerSession::Clear();
  TCustomerLogin login = Prepared();
  login.Login("inigo.ibanez@example.com", "Añoranza7", false);
  EXPECT_FALSE(foundation::TCustomerSession::Get()) << "an unconfirmed customer is not logged in";
  EXPECT_TRUE(login.Login(kMail, kPassword, false).empty());
  const auto session = foundation::TCustomerSession::Get();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->Mail, kMail);
  EXPECT_EQ(session->Password, kPassword);
  // The box was not ticked, so the session lives in memory and no user.data appears.
  EXPECT_FALSE(std::filesystem::exists(installation_.UserDataFile()));
  foundation::TCustomerSession::Clear();
  EXPECT_FALSE(foundation::TCustomerSession::Get());
}

TEST_F(CustomerLoginTest, UnreachableServiceIsACheckFailureAfterTwoAttempts) {
  TCustomerLogin login = Prepared();
  // The two faults cover both attempts of one login; the journal lists failed requests too, which
  // is how the attempts are counted below.
  installation_.Lab().SetFault("http500", "getCliente", 2);
  EXPECT_EQ(login.Login(kMail, kPassword, true), std::vector<M>{M::CheckFailed});
  EXPECT_EQ(installation_.Operations().size(), 2u);
  // The box was ticked, yet a login that could not be checked is not remembered.
  EXPECT_FALSE(std::filesystem::exists(installation_.UserDataFile()));
}

TEST_F(CustomerLoginTest, CustomerOfAnotherDistributorMovesTheInstallationEvenUnconfirmed) {
  // Replaces the file written by the fixture's constructor, and comes before Prepared so that the
  // login starts from distributor 2077. The customer's own distributor is 2051.
  installation_.WriteConnect("2077");
  TCustomerLogin login = Prepared();
  EXPECT_EQ(login.Login("inigo.ibanez@example.com", "Añoranza7", true),
            std::vector<M>{M::NotConfirmed});
  // Read from the file again, because the move has to reach connect.cfg as well as the login
  // object checked next.
  EXPECT_EQ(foundation::TConnectSettings::Read(installation_.ConnectFile()).DistributorId, "2051");
  EXPECT_EQ(login.DistributorId(), "2051");
  // The ticked box remembered the login, protected.
  const std::string stored = testsupport::ReadFileBytes(installation_.UserDataFile());
  EXPECT_EQ(stored.find("inigo"), std::string::npos);
  // Searched for in Windows-1252, where "ñ" is the single byte F1 instead of the UTF-8 pair C3 B1.
  // A search for the UTF-8 form would miss a plain copy stored in that code page.
  EXPECT_EQ(stored.find(platform::Utf8ToCp1252("Añoranza7")), std::string::npos);
  // A new login object, so the values can come only from the file and the key, not from the memory
  // of the one above.
  const TRememberedLogin remembered = Prepared().LoadLogin();
  EXPECT_EQ(remembered.Mail, "inigo.ibanez@example.com");
  EXPECT_EQ(remembered.Password, "Añoranza7");
  EXPECT_TRUE(remembered.Remember);
}

TEST_F(CustomerLoginTest, UntickedBoxLeavesUserDataAsItIs) {
  const std::string before = "[VIRTUAL]\r\nID=SHOP9\r\n[DATA]\r\nSAVE=0\r\n";
  testsupport::WriteFileBytes(installation_.UserDataFile(), before);
  TCustomerLogin login = Prepared();
  EXPECT_TRUE(login.Login(kMail, kPassword, false).empty());
  // Compared byte for byte: sections this login does not use, such as VIRTUAL, have to survive
  // along with the order of the lines.
  EXPECT_EQ(testsupport::ReadFileBytes(installation_.UserDataFile()), before);
  EXPECT_EQ(login.LoadLogin().Mail, "");
}

TEST_F(CustomerLoginTest, LegacyRememberedLoginIsShownAndComesBackProtected) {
  // The legacy form: each Windows-1252 byte raised by the shift of the key "WEZU".
  const auto legacy = [](const std::string& utf8) {
    // Converted before shifting, since the shift works on single bytes: "P" is 80 and becomes 93,
    // "]". The sum is cut back to one byte, so values above 242 wrap round.
    std::string bytes = platform::Utf8ToCp1252(utf8);
    for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) + 13);
    return bytes;
  };
  testsupport::WriteFileBytes(
      installation_.UserDataFile(),
      "[DATA]\r\nMAIL=" + legacy(kMail) + "\r\nPWD=" + legacy(kPassword) + "\r\nSAVE=1\r\n");
  TCustomerLogin login = Prepared();
  // Loading must recognise the old form and undo the shift; the values come back as the plain
  // UTF-8 texts.
  const TRememberedLogin remembered = login.LoadLogin();
  EXPECT_EQ(remembered.Mail, kMail);
  EXPECT_EQ(remembered.Password, kPassword);
  EXPECT_TRUE(remembered.Remember);
  // Feeds the loaded values back as the panel would with the box still ticked; this login is what
  // rewrites both entries in the protected form checked below.
  EXPECT_TRUE(login.Login(remembered.Mail, remembered.Password, true).empty());
  const foundation::TUserData data = installation_.UserData();
  EXPECT_TRUE(data.IsStoredProtected("MAIL"));
  EXPECT_TRUE(data.IsStoredProtected("PWD"));
  EXPECT_EQ(data.Mail(), kMail);
}

TEST_F(CustomerLoginTest, PasswordReminderTellsRegisteredUnknownAndFailingApart) {
  TCustomerLogin login = Prepared();
  EXPECT_EQ(login.RemindPassword(""), M::ReminderNeedsMail);
  // The empty address is answered without asking the service, so the first journal entry belongs
  // to the next call.
  EXPECT_TRUE(installation_.Operations().empty());
  EXPECT_EQ(login.RemindPassword(kMail), M::ReminderSent);
  EXPECT_EQ(login.RemindPassword("nadie@example.com"), M::MailNotRegistered);
  // Both faults are used up by the two attempts of SendPasswordMail, which then gives -10. The
  // RemindPassword after it therefore meets a working service and succeeds.
  installation_.Lab().SetFault("reset", "enviaPassword", 2);
  EXPECT_EQ(login.SendPasswordMail(kMail), -10);
  EXPECT_EQ(login.RemindPassword(kMail), M::ReminderSent);
  EXPECT_EQ(installation_.Lab().Journal()[0]["args"]["mail"], kMail);
}

TEST_F(CustomerLoginTest, RegistrationPageIsFetchedUntilOneFetchSucceeds) {
  TCustomerLogin login = Prepared();
  // A single fault is enough to fail the first call, so a page fetch is not repeated within the
  // call.
  installation_.Lab().SetFault("http500", "GET /webservices/folianto.asmx/GetLinksId", 1);
  EXPECT_EQ(login.RegistrationPage(), "");
  const std::string page = installation_.Lab().BaseUrl() + "/pay/preregistro?id=2051";
  EXPECT_EQ(login.RegistrationPage(), page);
  EXPECT_EQ(login.RegistrationPage(), page);
  // Three calls but two fetches: one failed, one succeeded, and the third call was answered from
  // the page already kept. The empty answer of the failure was not kept, or the second call would
  // have returned it.
  EXPECT_EQ(installation_.Operations().size(), 2u);
}

TEST_F(CustomerLoginTest, ServiceAddressIsTheFirstServerWithTheCustomerPath) {
  const TCustomerLogin login = Prepared();
  EXPECT_EQ(login.ServiceAddress(),
            "http://" + installation_.Lab().HostPort() + "/foliantoservices.asmx");
  // With the address empty and no other server named there is nothing to build a service address
  // from, so Prepare has to throw.
  testsupport::WriteFileBytes(installation_.ConnectFile(), "[IDS]\r\nIP=\r\n");
  TCustomerLogin unconfigured(installation_.ConnectFile(), installation_.UserData());
  EXPECT_THROW(unconfigured.Prepare(), std::runtime_error);
}

}  // namespace
}  // namespace shell
