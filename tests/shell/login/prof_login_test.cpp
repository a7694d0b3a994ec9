/*
 * Checks the professional login: the status it returns, the result it keeps for the run, and the
 * fields it remembers on disk. The result is held in static members of TProfLogin and read through
 * its getters, so it outlives the login object that set it. The fixture therefore clears it around
 * each test. The texts for refused logins are checked apart, without a service.
 */
#include "shell/login/prof_login.h"

#include <gtest/gtest.h>

#include "login_fixture.h"

namespace shell {
namespace {

using S = TProfLoginStatus;

class ProfLoginTest : public ::testing::Test {
 protected:
  // Cleared on both sides: a test starts without a result from elsewhere in the process and leaves
  // none behind.
  ProfLoginTest() { TProfLogin::ClearResult(); }
  ~ProfLoginTest() override { TProfLogin::ClearResult(); }

  TProfLogin Prepared() {
    TProfLogin login(installation_.ConnectFile(), installation_.UserData());
    login.Prepare();
    return login;
  }

  LoginInstallation installation_;
};

TEST_F(ProfLoginTest, SuccessKeepsTheResultForTheRun) {
  // The cleared state: id 0, empty token, no credit. The refusal test below expects the same id 0
  // afterwards.
  EXPECT_EQ(TProfLogin::GetClientId(), 0);
  EXPECT_EQ(TProfLogin::GetToken(), "");
  EXPECT_FALSE(TProfLogin::GetCreditActive());
  TProfLogin login = Prepared();
  const TProfLoginOutcome outcome = login.Login("PRO1", "estudio.luz", "Luz-4411", false);
  EXPECT_EQ(outcome.Status, S::LoggedIn);
  EXPECT_EQ(TProfLogin::GetClientId(), 301);
  EXPECT_EQ(TProfLogin::GetToken(), "7f3c9a51e2d84b06");
  EXPECT_EQ(TProfLogin::GetProfCode(), "PRO1");
  EXPECT_TRUE(TProfLogin::GetCreditActive());
  // The distributor and the code travel joined by "_".
  EXPECT_EQ(installation_.Lab().Journal().back()["args"]["id_distribuidor"], "2051_PRO1");
  EXPECT_FALSE(std::filesystem::exists(installation_.UserDataFile()));
}

// An id of 0 equals what GetClientId gives when nothing is kept, so the id cannot show that the
// login took place. The status and the token do; refusals report negative ids instead.
TEST_F(ProfLoginTest, ClientIdZeroIsALogin) {
  TProfLogin login = Prepared();
  EXPECT_EQ(login.Login("PRO0", "estudio.cero", "Cero-1000", false).Status, S::LoggedIn);
  EXPECT_EQ(TProfLogin::GetToken(), "00aa11bb22cc33dd");
}

TEST_F(ProfLoginTest, RefusalsAndFailuresKeepNoResult) {
  TProfLogin login = Prepared();
  // The box is ticked here and in the failing login below, so the missing file at the end shows
  // that neither is remembered.
  const TProfLoginOutcome refused = login.Login("PRO1", "estudio.luz", "mal", true);
  EXPECT_EQ(refused.Status, S::Rejected);
  // The -1 is handed back in the outcome only; the kept client id stays 0, as checked below.
  EXPECT_EQ(refused.ClientId, -1);
  // Two faults, so that a second attempt fails as well and the login ends as a connection error,
  // not as a refusal.
  installation_.Lab().SetFault("reset", "getProfClientId", 2);
  EXPECT_EQ(login.Login("PRO1", "estudio.luz", "Luz-4411", true).Status, S::ConnectionError);
  EXPECT_EQ(TProfLogin::GetClientId(), 0);
  EXPECT_EQ(TProfLogin::GetProfCode(), "");
  EXPECT_FALSE(std::filesystem::exists(installation_.UserDataFile()));
}

TEST_F(ProfLoginTest, RememberedLoginIsStoredProtectedAndRefilled) {
  TProfLogin login = Prepared();
  // ProfCode is optional: without a value the caller keeps the code it already shows. This has to
  // be asked before the first remembered login writes the file.
  EXPECT_FALSE(login.LoadLogin().ProfCode) << "nothing remembered leaves the code as it was";
  ASSERT_EQ(login.Login("PRO1", "estudio.luz", "Luz-4411", true).Status, S::LoggedIn);
  const std::string stored = testsupport::ReadFileBytes(installation_.UserDataFile());
  EXPECT_EQ(stored.find("estudio.luz"), std::string::npos);
  EXPECT_EQ(stored.find("Luz-4411"), std::string::npos);
  // Loaded by a second login object, so the fields come from the file and not from the object that
  // logged in.
  const TProfLoginFields fields = Prepared().LoadLogin();
  EXPECT_EQ(fields.ProfCode, "PRO1");
  EXPECT_EQ(fields.User, "estudio.luz");
  EXPECT_EQ(fields.Password, "Luz-4411");
  EXPECT_TRUE(fields.Remember);
}

TEST(ProfLoginText, RejectionAppendsTheCodesTextAndOnlyMinusFourBreaksTheLine) {
  // Stands in for the text lookup and returns the key itself in angle brackets, so the expected
  // strings show which texts were joined and in what order.
  const auto key = [](std::string_view k) { return "<" + std::string(k) + ">"; };
  // The numbers of the texts do not follow the codes: -2 takes IDS_4 and -1 takes IDS_3. A code
  // without a text of its own, such as -9, gives the common opening alone.
  const struct {
    int id;
    const char* text;
  } cases[] = {
      {-4, "<IDS_0><IDS_1>\r\n"}, {-3, "<IDS_0><IDS_2>"}, {-2, "<IDS_0><IDS_4>"},
      {-1, "<IDS_0><IDS_3>"},     {-9, "<IDS_0>"},
  };
  for (const auto& c : cases) EXPECT_EQ(TProfLogin::RejectionText(c.id, key), c.text) << c.id;
}

}  // namespace
}  // namespace shell
