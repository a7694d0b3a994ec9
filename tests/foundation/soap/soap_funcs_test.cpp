#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include "../soap_fixture.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/address_manager_soap.h"
#include "foundation/soap/jobs_manager_soap.h"
#include "foundation/soap/soap_errors.h"
#include "foundation/soap/soap_funcs.h"
#include "foundation/soap/soap_settings.h"
#include "platform/base64.h"
#include "support/files.h"
#include "support/labsim_server.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

using Clock = std::chrono::steady_clock;
namespace clients = folianto_services;

constexpr const char* kDbPath = "/dbinterface.asmx";
constexpr const char* kClientsPath = "/foliantoservices.asmx";

// Characters up to U+00FF shrink to their single Latin-1 byte, and anything else becomes one
// question mark, so text outside the range is degraded and not rejected. For example, the UTF-8
// pair C3 B1 becomes the one byte F1 before the Base64 step.
TEST(SoapFuncsEncoding, TextsBecomeLatin1BytesInBase64) {
  const struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"ABC", "ABC"},
      {"\xC3\xB1", "\xF1"},                // ñ
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},  // été
      {"\xE2\x82\xAC", "?"},               // € is above U+00FF
      {"a\xF0\x9F\x93\xB7z", "a?z"},       // one character outside the BMP
      {"x\xFFy", "x?y"},                   // a byte that is not UTF-8
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TsoapFuncs::Base64Latin1(c.text), platform::Base64Encode(c.bytes)) << c.text;
  }
  // Literal results as well, because the loop above compares with Base64Encode and would not
  // notice an error shared by both functions.
  EXPECT_EQ(TsoapFuncs::Base64Latin1("\xC3\xB1"), "8Q==");
  EXPECT_EQ(TsoapFuncs::Base64Latin1("\xE2\x82\xAC"), "Pw==");
}

TEST(SoapFuncsEncoding, SignatureIsTheSeededHashAndItsBase64Has56Characters) {
  SoapInstallation installation;
  const std::string sign = TsoapFuncs::Sign("ABC");
  EXPECT_EQ(sign, HashWithSeed("ABC"));
  EXPECT_EQ(sign.size(), 40u);
  // 40 characters are 13 groups of three and one left over, so 14 groups of four, 56 characters.
  EXPECT_EQ(platform::Base64Encode(sign).size(), 56u);
}

// NextHost advances the index first and then returns the host at the new position, so after a call
// the index names the host just used. Empty entries are dropped before counting: the four entries
// here make a ring of three.
TEST(SoapFuncsHosts, RoundRobinFromTheStartIndexSkippingEmptyEntries) {
  TsoapFuncs funcs("http://", 0, kDbPath, kClientsPath, {"A", "", "B", "C"});
  EXPECT_EQ(funcs.ListServers(true), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(funcs.ListServers(false), (std::vector<std::string>{"http://A/foliantoservices.asmx",
                                                                "http://B/foliantoservices.asmx",
                                                                "http://C/foliantoservices.asmx"}));
  // Has to come after the construction, which sets the index itself. From 1 the steps go to 2, 0
  // and 1, hence C, A and B.
  SoapHostIndex = 1;
  EXPECT_EQ(funcs.NextHost(), "C");
  EXPECT_EQ(funcs.NextHost(), "A");
  EXPECT_EQ(funcs.NextHost(), "B");
  // An index left by an object with a longer list, or a negative one, stays in range.
  SoapHostIndex = 7;
  // 7 + 1 = 8, and 8 modulo 3 is 2, the place of C.
  EXPECT_EQ(funcs.NextHost(), "C");
  SoapHostIndex = -5;
  // -5 + 1 = -4, whose remainder by 3 is -1 in C++. Brought into the range 0 to 2 it is 2, which
  // is C again; a bare remainder would point before the list.
  EXPECT_EQ(funcs.NextHost(), "C");
}

// Advancing the index and picking the host must be one atomic step. If two threads could read the
// same index and both store its successor, a step would be lost and the totals would drift from an
// equal share.
TEST(SoapFuncsHosts, ConcurrentCallersEachTakeTheirOwnStep) {
  TsoapFuncs funcs("http://", 0, kDbPath, kClientsPath, {"A", "B", "C"});
  SoapHostIndex = 0;
  constexpr int kThreads = 4, kSteps = 3000;
  std::vector<std::map<std::string, int>> counts(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing it. Each thread
    // counts in its own map, so the shared index is the only thing the threads compete for.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kSteps; ++i) ++counts[t][funcs.NextHost()];
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::map<std::string, int> total;
  for (const auto& c : counts)
    for (const auto& [host, n] : c) total[host] += n;
  // Every step moved the shared index once: the hosts were used equally.
  EXPECT_EQ(total, (std::map<std::string, int>{{"A", 4000}, {"B", 4000}, {"C", 4000}}));
  // 4 × 3000 = 12000 steps, a multiple of 3, so the index ends where it began.
  EXPECT_EQ(SoapHostIndex.load(), 0);
}

// Constructing the object draws a new start, which spreads separate clients over the hosts. With
// even draws, the chance that 60 of them miss one of the three values is below one in a billion,
// so the exact comparison is stable in practice.
TEST(SoapFuncsHosts, StartIsRandomWithinTheList) {
  std::set<int32_t> starts;
  for (int i = 0; i < 60; ++i) {
    TsoapFuncs funcs("http://", 0, kDbPath, kClientsPath, {"A", "B", "C"});
    starts.insert(SoapHostIndex.load());
  }
  EXPECT_EQ(starts, (std::set<int32_t>{0, 1, 2}));
  // With no usable host there is nothing to draw from, and the index is set to 0.
  TsoapFuncs none("http://", 0, kDbPath, kClientsPath, {"", ""});
  EXPECT_EQ(SoapHostIndex.load(), 0);
}

// An empty list is reported when a host is asked for, not by the constructor, so the object can be
// built before any server is configured.
TEST(SoapFuncsHosts, EmptyHostListFailsEveryAttemptWithAClearError) {
  SoapInstallation installation;
  TsoapFuncs funcs("http://", 0, kDbPath, kClientsPath, {"", ""});
  EXPECT_THROW(funcs.NextHost(), ENoSoapHost);
  EXPECT_THROW(funcs.IsUserRegistred("2051", "a@example.com"), ENoSoapHost);
  EXPECT_THROW(funcs.GetCatalog("2051", 0), ENoSoapHost);
  // "new" wrappers raise the base class with the same message.
  try {
    // ENoSoapHost is caught first because it is also a std::runtime_error; with the handlers
    // swapped, the general one would take both and the test could not tell the two classes apart.
    funcs.PedidoEnviado("2051", "1", "a.zip", false);
    FAIL() << "no exception";
  } catch (const ENoSoapHost&) {
    FAIL() << "the last failure should be a new exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No server is configured for the web services");
  }
}

// Servers are locals of the test bodies, so they are gone before the fixture's members. The
// journal directory and the installation's secrets file therefore outlast the servers that use
// them.
class SoapFuncsLabTest : public ::testing::Test {
 protected:
  testsupport::LabsimOptions Options(const std::string& host = "127.0.0.1") {
    testsupport::LabsimOptions options;
    options.executable = PB_LABSIM_EXECUTABLE;
    options.secrets = installation_.Secrets();
    options.host = host;
    // One journal per host name, so that servers running side by side on different loopback
    // addresses can be examined separately.
    options.journal = journalDir_.path() / (host + ".jsonl");
    return options;
  }
  std::unique_ptr<TsoapFuncs> Funcs(const std::vector<std::string>& hosts) {
    return std::make_unique<TsoapFuncs>("http://", 0, kDbPath, kClientsPath, hosts);
  }
  // The arguments of the last journal entry as the stand-in decoded them.
  static nlohmann::json LastArgs(const testsupport::LabsimServer& server) {
    // An empty journal gives a null value, so a caller's comparison fails normally instead of
    // back() being called on an empty vector.
    const std::vector<nlohmann::json> journal = server.Journal();
    return journal.empty() ? nlohmann::json() : journal.back()["args"];
  }

  SoapInstallation installation_;
  testsupport::TempDir journalDir_;
};

TEST_F(SoapFuncsLabTest, EveryWrapperIsSignedAndFillsItsResult) {
  testsupport::LabsimServer server(Options());
  const auto funcs = Funcs({server.HostPort()});

  EXPECT_EQ(funcs->IsUserRegistred("2051", "lucia.martin@example.com"), 101);
  EXPECT_EQ(funcs->GetClientId("2051", "lucia.martin@example.com", "Pilar2024"), "101");
  EXPECT_EQ(LastArgs(server)["password"], "***");

  const std::optional<clients::clientData> client = funcs->GetClientData("102", "2051");
  ASSERT_TRUE(client.has_value());
  EXPECT_EQ(client->nombre.value_or(""), "\xC3\x8D\xC3\xB1igo");  // Íñigo
  EXPECT_EQ(client->percentDescuento, 10);
  EXPECT_EQ(client->credito.Value, "50.00");
  // An omitted text is empty and not present.
  EXPECT_FALSE(client->telfijo.has_value());
  EXPECT_FALSE(client->errorString.has_value());

  // Both start with values other than the expected ones, so the checks below prove that the call
  // filled them.
  std::string token;
  bool credit = false;
  EXPECT_EQ(funcs->GetProfClientId("2051_PRO1", "estudio.luz", "Luz-4411", token, credit), "301");
  EXPECT_EQ(token, "7f3c9a51e2d84b06");
  EXPECT_TRUE(credit);

  // The literals are split because a hex escape takes as many hex digits as follow it: written in
  // one piece, the letter a would be read as part of \xB1. The same holds for the other split
  // literals here.
  const TsoapFuncs::TPerson person{
      "Pe\xC3\xB1"
      "a \xE2\x82\xAC",
      "Soler",
      "Calle 1",
      "Teruel",
      "Teruel",
      "44001",
      "978000000",
      "600000000"};
  std::string message;
  const int32_t id =
      funcs->RegistroUsuario("2051", person, "pena@example.com", "Clave-1", true, message);
  EXPECT_GT(id, 0);
  EXPECT_EQ(message, "Registro completado");
  // ñ travels as its Latin-1 byte, € as "?".
  EXPECT_EQ(LastArgs(server)["nombre"],
            "Pe\xC3\xB1"
            "a ?");
  // Uses the id that the registration returned, passed back as text, so it depends on that call
  // having reached the same server.
  EXPECT_EQ(funcs->ModifyUserData(std::to_string(id), "2051", person, "Clave-2", false), 0);
  EXPECT_EQ(funcs->EnviaPassword("2051", "pena@example.com"), 0);
  EXPECT_EQ(LastArgs(server)["mail"], "pena@example.com");

  // 0 means the code was accepted and -1 that it is not known.
  EXPECT_EQ(funcs->ValidaCodigoVDist("2051", "EBRO01"), 0);
  EXPECT_EQ(funcs->ValidaCodigoVDist("2051", "NOPE"), -1);
  const std::string order =
      funcs->NuevoPedido("2051", "101", "ALB2020-24", 2, "COL",
                         "Luc\xC3\xAD"
                         "a",
                         "Calle Mayor 12", "Zaragoza", "50001", "Zaragoza", "R1", 0);
  EXPECT_FALSE(order.empty());
  EXPECT_EQ(LastArgs(server)["Nombre"],
            "Luc\xC3\xAD"
            "a");
  EXPECT_TRUE(funcs->PedidoEnviado("2051", order, "a.zip;b.zip", true));

  const std::optional<clients::ftpData> ftp = funcs->GetDadesFtp("ABC");
  ASSERT_TRUE(ftp.has_value());
  EXPECT_EQ(ftp->usr_input.value_or(""), "entrada");
  EXPECT_TRUE(ftp->ftp_passive);

  const std::vector<clients::dt_provincia> provinces = funcs->GetListaProvincias();
  EXPECT_EQ(provinces.size(), 6u);

  const std::optional<dbinterface::distribuidorData> distrib = funcs->GetDistribData("2051");
  ASSERT_TRUE(distrib.has_value());
  EXPECT_EQ(distrib->errorCode, 0);
  EXPECT_TRUE(distrib->nombreComercial.has_value());

  const std::vector<dbinterface::albumData> catalog = funcs->GetCatalog("2051", 3000);
  // Stops the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(catalog.size(), 3u);
  EXPECT_EQ(catalog[0].idProducto.value_or(""), "ALB2020");
  ASSERT_TRUE(catalog[0].catalogo.has_value());
  EXPECT_EQ(catalog[0].catalogo->front().codigoProducto.value_or(""), "ALB2020-24");

  // No request was refused, and no fault was needed.
  for (const nlohmann::json& entry : server.Journal()) EXPECT_FALSE(entry.contains("fault"));
}

TEST_F(SoapFuncsLabTest, WrongSignatureIsRefusedAndTheLastFailureKeepsOrReplacesTheClass) {
  testsupport::TempDir other;
  const auto secrets = other.path() / "secrets.cfg";
  testsupport::WriteFileBytes(secrets, "[SOAP]\r\nRequestSeed=zyxwvutsrqponmlkjihgfedcba98\r\n");
  testsupport::LabsimOptions options = Options();
  options.secrets = secrets;
  testsupport::LabsimServer server(options);
  const auto funcs = Funcs({server.HostPort()});

  try {
    funcs->GetDadesFtp("ABC");
    FAIL() << "no exception";
  } catch (const ESoapFault& e) {
    EXPECT_STREQ(e.what(), "Invalid signature");
  }
  try {
    funcs->PedidoEnviado("2051", "70011", "a.zip", false);
    FAIL() << "no exception";
  } catch (const ESoapError&) {
    FAIL() << "the last failure should be a new exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Invalid signature");
  }
  EXPECT_THROW(funcs->GetCatalog("2051", 0), ESoapFault);
  // Two attempts each, one for the catalogue.
  EXPECT_EQ(server.Journal().size(), 5u);
}

TEST_F(SoapFuncsLabTest, RoundRobinSkipsTheHostThatIsDown) {
  testsupport::LabsimServer first(Options("127.0.0.1"));
  std::string down;
  {
    // Started only to obtain an address and port, then stopped at the end of the block, which
    // leaves an address where nothing listens.
    testsupport::LabsimServer second(Options("127.0.0.2"));
    down = second.HostPort();
  }
  testsupport::LabsimServer third(Options("127.0.0.3"));
  const auto funcs = Funcs({first.HostPort(), down, third.HostPort()});

  // The ring is first = 0, down = 1, third = 2. The call steps to 1, fails there, and its retry
  // steps to 2, so third answers and first sees nothing.
  SoapHostIndex = 0;
  const auto start = Clock::now();
  EXPECT_EQ(funcs->IsUserRegistred("2051", "lucia.martin@example.com"), 101);
  // A closed port refuses the connection at once, so moving on must not cost a whole connect
  // timeout.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(TsoapFuncs::kConnectTimeout));
  EXPECT_EQ(third.Journal().size(), 1u);
  EXPECT_TRUE(first.Journal().empty());

  // The index stands at 2 after the retry, so this call wraps to 0 and reaches first.
  EXPECT_EQ(funcs->ValidaCodigoVDist("2051", "EBRO01"), 0);
  EXPECT_EQ(first.Journal().size(), 1u);
  EXPECT_EQ(SoapHostIndex.load(), 0);
}

TEST_F(SoapFuncsLabTest, TransportFailureOfBothAttemptsCarriesTheTransportMessage) {
  testsupport::LabsimServer server(Options());
  // The count of 2 covers both attempts, so no retry can succeed and the error reaches the caller.
  server.SetFault("http500", "getDadesFtp", 2);
  const auto funcs = Funcs({server.HostPort()});
  EXPECT_THROW(funcs->GetDadesFtp("ABC"), ESoapError);
  // A single failure is retried silently.
  server.SetFault("reset", "getDadesFtp", 1);
  EXPECT_TRUE(funcs->GetDadesFtp("ABC").has_value());
}

TEST_F(SoapFuncsLabTest, PedidoEnviadoWaitsLongerThanTheOthers) {
  testsupport::LabsimOptions options = Options();
  // 12 seconds lies between the two limits: longer than the 8 seconds other wrappers wait, shorter
  // than what PedidoEnviado allows.
  options.args = {"--slow-ms", "12000"};
  testsupport::LabsimServer server(options);
  server.SetFault("slow", "pedidoEnviado", 1);
  const auto funcs = Funcs({server.HostPort()});
  EXPECT_TRUE(funcs->PedidoEnviado("2051", "70011", "a.zip", false));
  // A single entry shows that the slow answer itself was accepted and that the order was not sent
  // a second time.
  EXPECT_EQ(server.Journal().size(), 1u);

  // The others give up after 8 s and try again: the answer comes from the retry, long before the
  // slow first answer would.
  server.SetFault("slow", "getDadesFtp", 1);
  const auto start = Clock::now();
  EXPECT_TRUE(funcs->GetDadesFtp("ABC").has_value());
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(12000));
  // The order's request and the answered retry make two. The lower bound leaves open whether the
  // abandoned first request is entered too.
  EXPECT_GE(server.Journal().size(), 2u);
}

// The online call has to come first, because it fills the cache. Each call uses a new TsoapFuncs,
// so the stored answer must live outside that object.
TEST_F(SoapFuncsLabTest, DistributorDataIsAnsweredFromTheCacheWhenTheNetworkFails) {
  std::optional<dbinterface::distribuidorData> online;
  std::string host;
  {
    testsupport::LabsimServer server(Options());
    host = server.HostPort();
    online = Funcs({host})->GetDistribData("2051");
  }
  // Needed before the comparison: two absent results would also compare equal and hide a missing
  // cache.
  ASSERT_TRUE(online.has_value());
  EXPECT_EQ(Funcs({host})->GetDistribData("2051"), online);
  EXPECT_TRUE(DbInterfaceServedLocally());
}

// Each Get is paired with a Release, and the interface is fetched again after a release instead of
// keeping the old pointer. Results are held by value, so they can be checked after the release.
TEST_F(SoapFuncsLabTest, DirectCallsOfTheShellFillTheirTypedResults) {
  testsupport::LabsimServer server(Options());
  const std::string base = server.BaseUrl();

  THTTPRIOEx* db = GetDbInterfaceSoap(base + kDbPath, SoapConnectTimeout, 10000);
  ASSERT_NE(db, nullptr);
  const auto links = db->Call<dbinterface::GetLinksAplicaciones::Result>(
      dbinterface::GetLinksAplicaciones{"2051", TsoapFuncs::Sign("2051")});
  // The signature covers the arguments joined without a separator, here "2051" and "0.1" as
  // "20510.1". The order of joining matters, since another order gives another hash.
  const auto version = db->Call<dbinterface::checkNewVersion::Result>(
      dbinterface::checkNewVersion{"2051", "0.1", TsoapFuncs::Sign("20510.1")});
  ReleaseDbInterfaceSoap();
  ASSERT_TRUE(links.has_value() && links->size() == 1);
  // The element "name" fills name_.
  EXPECT_EQ(links->front().name_.value_or(""), "Aplicaci\xC3\xB3n m\xC3\xB3vil");
  ASSERT_TRUE(version.has_value());
  db = GetDbInterfaceSoap(base + kDbPath, SoapConnectTimeout, 10000);
  ASSERT_NE(db, nullptr);
  const auto image = db->Call<dbinterface::getImageBytes::Result>(
      dbinterface::getImageBytes{"alb2020.png", "2051", TsoapFuncs::Sign("alb2020.png2051")});
  const auto covers =
      db->Call<dbinterface::GetListaTapas::Result>(dbinterface::GetListaTapas{"ALB3030"});
  const auto manual = db->Call<dbinterface::getVersionManual::Result>(
      dbinterface::getVersionManual{"2051", TsoapFuncs::Sign("2051")});
  const auto services = db->Call<dbinterface::getNewServicios::Result>(
      dbinterface::getNewServicios{"2051", TsoapFuncs::Sign("2051")});
  // The mail's texts go in Base64 and its signature over them in Base64 too.
  const std::string from = TsoapFuncs::Base64Latin1("a@example.com");
  const std::string to = TsoapFuncs::Base64Latin1("b@example.com");
  const std::string subject = TsoapFuncs::Base64Latin1(
      "Espa\xC3\xB1"
      "a");
  const std::string body = TsoapFuncs::Base64Latin1("Hola");
  // The hash runs over the encoded texts, not the originals, so the encoding has to be done before
  // signing.
  const bool sent = db->Call<bool>(
      dbinterface::sendMail{from, to, subject, body, "2051",
                            platform::Base64Encode(TsoapFuncs::Sign(from + to + subject + body))});
  ReleaseDbInterfaceSoap();
  ASSERT_TRUE(image.has_value());
  // A PNG file starts with the byte 0x89 followed by these three letters, hence the offset of 1.
  EXPECT_EQ(image->Data.substr(1, 3), "PNG");
  ASSERT_TRUE(covers.has_value());
  EXPECT_FALSE(covers->empty());
  ASSERT_TRUE(manual.has_value());
  EXPECT_EQ(manual->file_size_bytes, 1648);
  ASSERT_TRUE(services.has_value() && services->tipo.has_value());
  EXPECT_TRUE(services->tipo->front().libro);
  EXPECT_TRUE(sent);

  THTTPRIOEx* address = GetAddressManagerSoap(base + "/addressmanager.asmx", 5000, 10000);
  ASSERT_NE(address, nullptr);
  const auto ftp = address->Call<address_manager::getResourcesFtp::Result>(
      address_manager::getResourcesFtp{"2051", TsoapFuncs::Sign("2051")});
  const auto resources = address->Call<address_manager::getResourcesFolianto::Result>(
      address_manager::getResourcesFolianto{"2051", TsoapFuncs::Sign("2051")});
  ReleaseAddressManagerSoap();
  ASSERT_TRUE(ftp.has_value());
  EXPECT_EQ(ftp->usr_thumbs.value_or(""), "miniaturas");
  ASSERT_TRUE(resources.has_value());
  EXPECT_EQ(resources->url_frames.value_or(""), base + "/recursos/marcos/");

  THTTPRIOEx* customers = GetFoliantoServicesSoap(base + kClientsPath, 8000, 8000);
  ASSERT_NE(customers, nullptr);
  // This signature covers mail and password but not the distributor id, although the id is sent
  // too.
  const auto cliente = customers->Call<clients::getCliente::Result>(
      clients::getCliente{"2051", "lucia.martin@example.com", "Pilar2024",
                          TsoapFuncs::Sign("lucia.martin@example.comPilar2024")});
  ReleaseFoliantoServicesSoap();
  ASSERT_TRUE(cliente.has_value());
  EXPECT_EQ(cliente->id, 101);
}

// A server that answers every request with one operation's fixed result, for what the stand-in
// does not serve; it keeps the last request.
class TFixedAnswerServer {
 public:
  // Wraps the given XML as the operation's result without escaping it, so callers can pass
  // elements as well as plain text. The port is bound before the thread starts, so Url() is valid
  // once the constructor returns, and the constructor waits until the server is running before any
  // request can be sent.
  TFixedAnswerServer(const std::string& operation, const std::string& resultXml) {
    const std::string body =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
        "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
        operation + "Response xmlns=\"urn:test\"><" + operation + "Result>" + resultXml + "</" +
        operation + "Result></" + operation + "Response></soap:Body></soap:Envelope>";
    server_.Post("/", [this, body](const httplib::Request& req, httplib::Response& res) {
      // Written on a server thread before the answer goes out, so Received() is to be read after
      // the client's call has returned.
      received_ = req.body;
      res.set_content(body, "text/xml; charset=utf-8");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ~TFixedAnswerServer() {
    // Makes the listening call return. Joining first would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  const std::string& Received() const { return received_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::string received_;
};

TEST(SoapFuncsUncalled, JobsManagerRequestCarriesItsParametersAndReadsItsResult) {
  // The answer's elements are in the namespace urn:test while the request uses the one from the
  // settings, so the result must be found without comparing namespaces.
  TFixedAnswerServer server("setPedido_State", "true");
  THTTPRIO rio(TSoapSettings().MakerNamespace);
  rio.SetURL(server.Url());
  EXPECT_TRUE(
      rio.Call<bool>(jobs_manager::setPedido_State{"70011", "2051", 3, "http://t/", "SIG"}));
  // Searching for one unbroken string checks the names, the order and the text form of all five
  // parameters together.
  EXPECT_NE(server.Received().find(
                "<setPedido_State xmlns=\"http://velqor.example/webservices/\">"
                "<idJob>70011</idJob><idDistribuidor>2051</idDistribuidor><state>3</state>"
                "<url_transporte>http://t/</url_transporte><signature>SIG</signature>"),
            std::string::npos)
      << server.Received();
}

TEST(SoapFuncsUncalled, ArraysOfIntegersAndRenamedElements) {
  {
    TFixedAnswerServer server("getAgrupacionPedidos", "<int>7</int><int>-2</int>");
    THTTPRIO rio("urn:test");
    rio.SetURL(server.Url());
    // Each child element adds one number, in document order and with its sign.
    EXPECT_EQ(rio.Call<dbinterface::getAgrupacionPedidos::Result>(
                  dbinterface::getAgrupacionPedidos{5, "2051", "S"}),
              (std::vector<int32_t>{7, -2}));
    EXPECT_NE(server.Received().find("<id_pedido>5</id_pedido>"), std::string::npos);
  }
  // registro_result's text travels as "message_"; an element "message" is another one.
  const struct {
    const char* xml;
    std::optional<std::string> message;
  } cases[] = {{"<id>4</id><message_>ok</message_>", "ok"},
               {"<id>4</id><message>ok</message>", std::nullopt}};
  for (const auto& c : cases) {
    TFixedAnswerServer server("RegistroUsuario", c.xml);
    THTTPRIO rio("urn:test");
    rio.SetURL(server.Url());
    const auto result =
        rio.Call<folianto_services::RegistroUsuario::Result>(folianto_services::RegistroUsuario{});
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->id, 4);
    EXPECT_EQ(result->message_, c.message) << c.xml;
  }
}

}  // namespace
}  // namespace foundation
