/*
 * Drives TInitSoap against the lab server of a SendInstallation and judges it by three traces: the
 * result handed to the callback, the operations and arrival times in the lab's journal, and the
 * encoded log file. Faults and the root status are set on the lab before Run, which points the
 * SOAP functions at that lab and blocks until the callback delivers. The tests that need a fresh
 * lab for each case, or a preparation destroyed while it still waits, go through those steps by
 * hand.
 */
#include "order/send/init_soap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <sstream>

#include "foundation/soap/connect_log.h"
#include "send_fixture.h"

namespace order {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kMail = "lucia.martin@example.com";

class InitSoapTest : public ::testing::Test {
 protected:
  std::unique_ptr<foundation::TsoapFuncs> Funcs(std::vector<std::string> hosts) {
    return std::make_unique<foundation::TsoapFuncs>("http://", 0, "/dbinterface.asmx",
                                                    "/foliantoservices.asmx", hosts);
  }
  // Runs the preparation to its end.
  TInitSoapResult Run(const TInitSoapRequest& request) {
    // The preparation gets the functions by reference, so they are declared first and destroyed
    // after it.
    auto funcs = Funcs({installation_.Lab().HostPort()});
    TInitSoap prep(request, *funcs, installation_.LogFile());
    std::promise<TInitSoapResult> done;
    prep.Start([&](TInitSoapResult result) { done.set_value(std::move(result)); });
    // Blocks without a time limit: a preparation that never calls back hangs the test instead of
    // failing it.
    return done.get_future().get();
  }
  std::vector<std::string> LogLines() const {
    std::istringstream in(testsupport::ReadFileBytes(installation_.LogFile()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      // getline cuts at the line feed only, so the carriage return of a CRLF line end is removed
      // before lines are compared.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // The expected texts are encoded with the installation's password and compared in that form, so
  // the tests never decode the log.
  std::vector<std::string> Encoded(const std::vector<std::string>& texts) const {
    std::vector<std::string> lines;
    for (const std::string& text : texts)
      lines.push_back(
          foundation::TConnectLog::EncodeLine(text, foundation::SoapInstallation::kPass));
    return lines;
  }
  // The arrival times of the requests of one operation.
  std::vector<long long> Arrivals(const std::string& operation) {
    // Values are the journal's milliseconds in journal order, so the difference of two neighbours
    // is the time from one attempt to the next.
    std::vector<long long> times;
    for (const nlohmann::json& entry : installation_.Lab().Journal())
      if (entry["operation"] == operation) times.push_back(entry["ms"].get<long long>());
    return times;
  }

  SendInstallation installation_;
};

TEST_F(InitSoapTest, KnownCustomerIsCheckedThenDistributorProvincesAndCatalogue) {
  const TInitSoapResult result = Run({"2051", 101, kMail, true});
  // The order matters as well as the set: the customer's calls come before the distributor's, and
  // the catalogue comes last.
  EXPECT_EQ(installation_.Operations(),
            (std::vector<std::string>{"isUserRegistred", "getClientData", "getDistribData",
                                      "getListaProvincias", "getCatalog"}));
  EXPECT_TRUE(result.Registered);
  EXPECT_FALSE(result.NotRegistered);
  // ClientData is dereferenced next, so an empty one has to end the test here.
  ASSERT_TRUE(result.ClientData);
  EXPECT_EQ(result.ClientData->email, kMail);
  EXPECT_TRUE(result.Distributor.Received);
  EXPECT_TRUE(result.Distributor.EnvioCd);
  EXPECT_TRUE(result.Distributor.AccessClientarea);
  EXPECT_FALSE(result.Distributor.VerDialogInvitarAmigo);
  EXPECT_TRUE(result.ProvincesReceived);
  EXPECT_FALSE(result.Provinces.empty());
  EXPECT_FALSE(result.Catalogue.empty());
  EXPECT_EQ(LogLines(),
            Encoded({"Tinitsoap:Start", "Tinitsoap:Check Serveronline",
                     "Tinitsoap:ServerOnline found", "Tinitsoap:CheckEsUsusariregistrat",
                     "Tinitsoap:Agafadadesusuari", "Tinitsoap:Getdadesdistrib",
                     "Tinitsoap:Getprovincias", "Tinitsoap:soapalbums", "Tinitsoap:End"}));
}

TEST_F(InitSoapTest, CustomerStatesOfTheCheck) {
  // With client id -1 and no e-mail the check is not sent at all; with id 555 and a known e-mail
  // it is sent, but the answer does not match. Both end as not registered and still fetch the
  // distributor and the provinces.
  const struct {
    const char* name;
    TInitSoapRequest request;
    std::vector<std::string> first;
    bool registered, notRegistered;
  } cases[] = {
      {"nobody known", {"2051", -1, "", false}, {"getDistribData"}, false, true},
      {"e-mail of another id",
       {"2051", 555, kMail, false},
       {"isUserRegistred", "getDistribData"},
       false,
       true},
  };
  for (const auto& c : cases) {
    // A new installation for each case keeps the journal to that case's requests; the fixture's
    // own lab would add up the operations of both.
    SendInstallation installation;
    auto funcs = Funcs({installation.Lab().HostPort()});
    TInitSoap prep(c.request, *funcs, installation.LogFile());
    std::promise<TInitSoapResult> done;
    prep.Start([&](TInitSoapResult result) { done.set_value(std::move(result)); });
    const TInitSoapResult result = done.get_future().get();
    EXPECT_EQ(result.Registered, c.registered) << c.name;
    EXPECT_EQ(result.NotRegistered, c.notRegistered) << c.name;
    std::vector<std::string> expected = c.first;
    expected.push_back("getListaProvincias");
    EXPECT_EQ(installation.Operations(), expected) << c.name << ": no catalogue unless asked";
  }
}

// A reply that cannot be read leaves the distributor's data as not received, yet the preparation
// goes on and fetches the provinces.
TEST_F(InitSoapTest, FailedDistributorCallClearsEveryFlag) {
  installation_.Lab().SetFault("malformed", "getDistribData", 0);
  const TInitSoapResult result = Run({"2051", -1, "", false});
  EXPECT_FALSE(result.Distributor.Received);
  EXPECT_FALSE(result.Distributor.EnvioInternet);
  EXPECT_TRUE(result.ProvincesReceived);
}

TEST_F(InitSoapTest, CatalogueReadTimeOutIsRepeatedWithMoreReceiveTime) {
  // The first two catalogue calls hang and the third gets through, which gives the three arrivals
  // and two gaps measured below.
  installation_.Lab().SetFault("hang", "getCatalog", 2);
  const TInitSoapResult result = Run({"2051", -1, "", true});
  EXPECT_FALSE(result.Catalogue.empty()) << "the third attempt is answered";
  const std::vector<long long> times = Arrivals("getCatalog");
  ASSERT_EQ(times.size(), 3u);
  // No pause between attempts: each follows the receive time-out of the one before, 8000 ms,
  // then 8000 + 3000 ms. A time-out never ends early, so the lower bounds tell the longer wait;
  // a loaded machine only adds to both, each on its own, so their difference is not compared.
  const long long first = times[1] - times[0], second = times[2] - times[1];
  // Each range runs from 300 ms below the nominal wait to 2000 ms above it: 7700 to 10000 for
  // 8000, and 10700 to 13000 for 11000. The ranges do not overlap, so passing both means the
  // second wait was the longer one.
  EXPECT_GE(first, 7700);
  EXPECT_LT(first, 10000);
  EXPECT_GE(second, 10700) << "the second attempt waits longer";
  EXPECT_LT(second, 13000);
}

// Only a time-out is repeated: an HTTP 500 answer leaves the catalogue empty after a single
// request.
TEST_F(InitSoapTest, OtherCatalogueFailureEndsTheAttempts) {
  installation_.Lab().SetFault("http500", "getCatalog", 0);
  const TInitSoapResult result = Run({"2051", -1, "", true});
  EXPECT_TRUE(result.Catalogue.empty());
  EXPECT_EQ(Arrivals("getCatalog").size(), 1u);
}

TEST_F(InitSoapTest, ForbiddenRootCountsAsOnline) {
  installation_.Lab().SetRootStatus(403);
  Run({"2051", -1, "", false});
  // Any operation at all shows that the online check was passed; the distributor's is first
  // because this request names no customer.
  EXPECT_EQ(installation_.Operations().front(), "getDistribData");
}

// A stopped preparation ends within the bound its owner waits, whatever it was waiting for,
// and never reports.
TEST_F(InitSoapTest, DestructionCancelsTheRunningCallOrPause) {
  const struct {
    const char* name;
    bool hang;         // the distributor's call hangs
    bool deadServers;  // two hosts of which neither answers
  } cases[] = {{"hanging call", true, false}, {"servers alternating", false, true}};
  for (const auto& c : cases) {
    // The fault stays on the shared lab during the second case, which is not affected because its
    // two hosts are other addresses.
    if (c.hang) installation_.Lab().SetFault("hang", "getDistribData", 0);
    auto funcs = Funcs(c.deadServers ? std::vector<std::string>{"127.0.0.1:1", "127.0.0.1:2"}
                                     : std::vector<std::string>{installation_.Lab().HostPort()});
    bool reported = false;
    auto prep = std::make_unique<TInitSoap>(TInitSoapRequest{"2051", -1, "", true}, *funcs,
                                            installation_.LogFile());
    prep->Start([&](TInitSoapResult) { reported = true; });
    // Gives the preparation time to get into the hanging call or the alternation; Finished then
    // confirms that it is destroyed while still at work.
    std::this_thread::sleep_for(milliseconds(1500));
    EXPECT_FALSE(prep->Finished()) << c.name;
    const Clock::time_point stop = Clock::now();
    prep.reset();
    EXPECT_LT(Clock::now() - stop, milliseconds(2000)) << c.name;
    EXPECT_FALSE(reported) << c.name;
    EXPECT_EQ(LogLines().back(), Encoded({"Tinitsoap:Terminated"}).front()) << c.name;
  }
}

}  // namespace
}  // namespace order
