/*
 * Drives the SOAP client against a lab server on loopback and checks the choice of proxy, TLS, the
 * response cache, local answers, error kinds and cancellation. In most tests the fixture's service
 * holder lends a client object with Get, the call is made on it, and Release hands it back. A
 * write hook stores the network's answer in the cache; when the request fails, a read hook may
 * supply an answer from disk, which ServedLocally then reports. Tests that look for the bare
 * network error pass empty hooks.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../soap_fixture.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/curl_support.h"
#include "foundation/soap/http_get.h"
#include "foundation/soap/soap_cache.h"
#include "foundation/soap/soap_cache_codec.h"
#include "foundation/soap/soap_errors.h"
#include "foundation/soap/soap_service_holder.h"
#include "foundation/soap/soap_settings.h"
#include "foundation/soap/transfer_cancel.h"
#include "support/files.h"
#include "support/labsim_server.h"
#include "support/scoped_env.h"
#include "support/test_certificate.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Answer of getDistribData. Fields names the members for a visitor, and as Self is deduced, one
// list serves const and mutable objects. The defaulted comparison lets the cache test compare a
// stored answer with the network's in one step.
struct TDistrib {
  static constexpr const char* SoapName = "distribuidorData";
  int32_t errorCode = 0;
  std::optional<std::string> nombreComercial;
  std::optional<std::string> password;
  bool envio_internet = false;
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("errorCode", self.errorCode);
    v("nombreComercial", self.nombreComercial);
    v("password", self.password);
    v("envio_internet", self.envio_internet);
  }
  bool operator==(const TDistrib&) const = default;
};

// Request of the same operation. The cache test also sends it as text arguments, so the names
// given here must stay equal to the literals used there, or the two forms would no longer share a
// cache file.
struct TGetDistribData {
  static constexpr const char* SoapName = "getDistribData";
  std::optional<std::string> idDistribuidor;
  std::optional<std::string> signature;
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("idDistribuidor", self.idDistribuidor);
    v("signature", self.signature);
  }
};

// One element of the list answer: the calls ask for a std::vector of this type.
struct TCover {
  static constexpr const char* SoapName = "dt_tapas";
  int32_t id = 0;
  std::optional<std::string> nombre;
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("id", self.id);
    v("nombre", self.nombre);
  }
};

struct TGetListaTapas {
  static constexpr const char* SoapName = "GetListaTapas";
  std::optional<std::string> codigo_producto;
  template <class Self, class V>
  static void Fields(Self& self, V& v) {
    v("codigo_producto", self.codigo_producto);
  }
};

class SoapTransportTest : public ::testing::Test {
 protected:
  // The server reads the secrets file that the installation wrote, so client and server work from
  // the same request seed.
  testsupport::LabsimOptions Options() const {
    testsupport::LabsimOptions options;
    options.executable = PB_LABSIM_EXECUTABLE;
    options.secrets = installation_.Secrets();
    return options;
  }
  std::string Url(const testsupport::LabsimServer& server) const {
    return server.BaseUrl() + "/dbinterface.asmx";
  }
  // The signature is made from the id, so a request for another id differs in both fields and gets
  // its own cache file.
  TGetDistribData DistribRequest(const std::string& id) const { return {id, HashWithSeed(id)}; }
  // One complete call with the cache hooks on. Release has to run on the throwing path too:
  // another thread's Get on the same service waits for it, as the holder test further down shows.
  // The read hook looks for a cached answer first and then for the installation's distributor
  // answer.
  TDistrib GetDistrib(const std::string& url, const std::string& id, int connect = 2000) {
    THTTPRIOEx* proxy =
        service_.Get(url, connect, 5000, TSoapC::ReadCacheOrInstallDistrib, TSoapC::WriteCache);
    try {
      const TDistrib result = proxy->Call<TDistrib>(DistribRequest(id));
      service_.Release();
      return result;
    } catch (...) {
      service_.Release();
      throw;
    }
  }

  // Declared before the holder, so the secrets and cache folders are set up before the service
  // exists and are taken down after it.
  SoapInstallation installation_;
  TSoapServiceHolder service_{TSoapSettings().MakerNamespace};
};

// A proxy of the caller that would refuse every connection (the discard port, closed here).
class DeadProxy {
 public:
  testsupport::ScopedEnv http{"http_proxy", "http://127.0.0.1:9"};
  testsupport::ScopedEnv https{"HTTPS_PROXY", "http://127.0.0.1:9"};
  testsupport::ScopedEnv all{"ALL_PROXY", "http://127.0.0.1:9"};
  // The caller's own exclusions are taken away as well. A no_proxy that already listed loopback
  // would let the test pass whatever the client does by itself.
  testsupport::ScopedEnv none{"no_proxy", std::nullopt};
  testsupport::ScopedEnv noneUpper{"NO_PROXY", std::nullopt};
};

TEST(CurlSupport, NoProxyListIsTheCallersAndLoopback) {
  const struct {
    std::optional<std::string> lower, upper;
    const char* list;
  } cases[] = {
      {std::nullopt, std::nullopt, "localhost,127.0.0.0/8,::1"},
      {"lab.example", "other.example", "lab.example,localhost,127.0.0.0/8,::1"},
      {std::nullopt, ".example", ".example,localhost,127.0.0.0/8,::1"},
      {"", std::nullopt, "localhost,127.0.0.0/8,::1"},
      {"*", std::nullopt, "*"},
  };
  for (const auto& c : cases) {
    // Scoped to one round of the loop, so a row does not inherit the variables of the row before.
    const testsupport::ScopedEnv lower("no_proxy", c.lower);
    const testsupport::ScopedEnv upper("NO_PROXY", c.upper);
    EXPECT_EQ(NoProxyHosts(), c.list) << c.list;
  }
}

TEST_F(SoapTransportTest, LoopbackCallsNeverGoThroughTheCallersProxy) {
  const DeadProxy proxy;
  testsupport::LabsimServer server(Options());
  // Address and host name are both tried, since the exclusion list is compared with the host as
  // written in the URL.
  const std::string bases[] = {server.BaseUrl(),
                               "http://localhost:" + std::to_string(server.port())};
  for (const std::string& base : bases) {
    const TDistrib distrib = GetDistrib(base + "/dbinterface.asmx", "2051");
    // This check carries the test. The first round stores the answer for 2051 and the cache key
    // does not depend on the URL, so a second round stopped by the dead proxy would still return
    // errorCode 0, from the cache.
    EXPECT_FALSE(service_.ServedLocally()) << base;
    EXPECT_EQ(distrib.errorCode, 0) << base;
  }
}

TEST_F(SoapTransportTest, OtherHostsGoThroughTheCallersProxy) {
  // The lab stand-in plays the proxy: the request for another host reaches it in proxy form.
  const fs::path journal = installation_.Bin() / "journal.jsonl";
  testsupport::LabsimOptions options = Options();
  options.journal = journal;
  testsupport::LabsimServer server(options);
  const testsupport::ScopedEnv http("http_proxy", server.BaseUrl());
  const testsupport::ScopedEnv none("no_proxy", std::nullopt);
  const testsupport::ScopedEnv noneUpper("NO_PROXY", std::nullopt);
  // The name ends in .invalid, which is reserved and does not resolve, so the request can reach
  // the lab server just by way of the proxy setting. Empty hooks keep a local answer from hiding
  // the result.
  THTTPRIOEx* rio = service_.Get("http://lab.invalid/dbinterface.asmx", 2000, 5000, {}, {});
  EXPECT_THROW(rio->Call<TDistrib>(DistribRequest("2051")), ESOAPHTTPException);
  service_.Release();
  const auto entries = server.Journal();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0]["host"], "lab.invalid");
}

TEST_F(SoapTransportTest, HttpsCallToAServerWhoseCertificateIsTrusted) {
  const testsupport::TestCertificate certificate;
  testsupport::LabsimOptions options = Options();
  options.tls_cert = certificate.Certificate();
  options.tls_key = certificate.Key();
  testsupport::LabsimServer server(options);
  // Guards the premise: over plain HTTP the first call would succeed without a certificate being
  // looked at.
  ASSERT_TRUE(server.BaseUrl().starts_with("https://"));
  THTTPRIOEx* rio = service_.Get(Url(server), 2000, 5000, {}, {});
  // The server's own certificate file is given as the list of accepted ones, so nothing has to be
  // installed on the machine.
  rio->HTTPWebNode().SetTrustedCertificates(certificate.Certificate().string());
  const TDistrib distrib = rio->Call<TDistrib>(DistribRequest("2051"));
  EXPECT_EQ(distrib.errorCode, 0);
  EXPECT_TRUE(distrib.nombreComercial.has_value());
  // Without that trust the same server is refused.
  rio->HTTPWebNode().SetTrustedCertificates({});
  EXPECT_THROW(rio->Call<TDistrib>(DistribRequest("2051")), ESOAPHTTPException);
  service_.Release();
}

TEST_F(SoapTransportTest, NetworkAnswerIsCachedAndServedWhenTheServerIsDown) {
  std::string url;
  TDistrib online;
  std::string answer;
  {
    // Lives to the end of this block. Its destructor stops the server, and the later calls to the
    // same URL find nobody there.
    testsupport::LabsimServer server(Options());
    url = Url(server);
    online = GetDistrib(url, "2051");
    EXPECT_FALSE(service_.ServedLocally());
    EXPECT_EQ(online.errorCode, 0);
    ASSERT_TRUE(online.nombreComercial.has_value());
    // The same request as text arguments: the same cache file, and the answer's bytes.
    THTTPRIOEx* proxy = service_.Get(url, 2000, 5000, {}, {});
    answer = proxy->CallText("getDistribData",
                             {{"idDistribuidor", "2051"}, {"signature", HashWithSeed("2051")}});
    service_.Release();
  }
  // Rebuilds the request envelope and derives the file name from its lines, in the way the client
  // must have done. A change in namespace, operation name or field order would give another key
  // and the file would not be found.
  const std::string key = TSoapC::CacheKey(THTTPRIOEx::RequestLines(TSoapEnvelope::BuildRequest(
      TSoapSettings().MakerNamespace, "getDistribData",
      [this](pugi::xml_node call) { TSoapWriter::WriteObject(call, DistribRequest("2051")); })));
  const fs::path file = installation_.UserCache() / (key + ".xml");
  std::string decoded;
  // The file on disk is encoded; loading decodes it, and the result must equal the raw answer
  // text.
  TSoapC::LoadCachedResponse(file, decoded);
  EXPECT_EQ(decoded, answer);
  // Taken before the offline call, so that an unchanged time proves that an answer read from the
  // cache is not handed to the write hook again.
  const auto written = fs::last_write_time(file);

  // Server stopped: the same call is answered from the cache and does not rewrite it.
  EXPECT_EQ(GetDistrib(url, "2051"), online);
  EXPECT_TRUE(service_.ServedLocally());
  EXPECT_EQ(fs::last_write_time(file), written);

  // No cache file for this request: the installation answer.
  fs::create_directories(installation_.InstallCache());
  // Written in the legacy encoding under the installation's pass string, unlike the files in the
  // user cache, which are protected under the test's key file.
  testsupport::WriteFileBytes(
      installation_.InstallCache() / "install_distrib.xml",
      TSoapCacheCodec::EncodeLegacy(
          "<?xml version=\"1.0\"?><soap:Envelope "
          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
          "<getDistribDataResponse xmlns=\"x\"><getDistribDataResult><errorCode>0</errorCode>"
          "<nombreComercial>Instalación</nombreComercial></getDistribDataResult>"
          "</getDistribDataResponse></soap:Body></soap:Envelope>",
          SoapInstallation::kPass));
  // Id 9999 was not asked for before, so there is no cache file for its key and the read hook goes
  // on to install_distrib.xml.
  const TDistrib installed = GetDistrib(url, "9999");
  EXPECT_EQ(installed.nombreComercial, "Instalación");
  EXPECT_TRUE(service_.ServedLocally());

  // The next network call starts with the flag cleared.
  testsupport::LabsimServer again(Options());
  GetDistrib(Url(again), "2051");
  // The flag was true after the call before, so false here shows that it describes the latest call
  // and does not stick.
  EXPECT_FALSE(service_.ServedLocally());
}

TEST_F(SoapTransportTest, FailureWithoutReadHookEndsInNotImplemented) {
  // Nothing is expected to listen on port 1, so the connection is refused without waiting for the
  // time-out.
  const std::string closed = "http://127.0.0.1:1/dbinterface.asmx";
  for (const char* message : {"Not implemented", "OnLocalRequest:Not implemented"}) {
    // A holder of its own for each round, because the message for the missing read hook is passed
    // to the constructor.
    TSoapServiceHolder service(TSoapSettings().MakerNamespace, message);
    THTTPRIOEx* proxy = service.Get(closed, 1000, 1000, {}, {});
    try {
      proxy->Call<TDistrib>(DistribRequest("2051"));
      ADD_FAILURE();
    } catch (const ESOAPHTTPException& error) {
      // The error text joins both failures: it starts with "The request to " and the URL, and ends
      // with a colon and the local message, for example ":Not implemented".
      EXPECT_TRUE(std::string(error.what()).ends_with(std::string(":") + message)) << error.what();
      EXPECT_TRUE(std::string(error.what()).starts_with("The request to " + closed))
          << error.what();
    }
    service.Release();
  }
}

TEST_F(SoapTransportTest, ReadHookWithoutAnswerOrRaisingFailsTheCall) {
  THTTPRIOEx* proxy = service_.Get("http://127.0.0.1:1/x", 1000, 1000, TSoapC::ReadCache, {});
  // Nothing stored: the network's failure alone, not a complaint about an empty answer.
  try {
    proxy->Call<TDistrib>(DistribRequest("1"));
    ADD_FAILURE();
  } catch (const ESOAPHTTPException& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("The request to ")) << error.what();
    EXPECT_EQ(std::string(error.what()).find("The answer to"), std::string::npos) << error.what();
  }
  // Replaces the hook on the same client. Its exception must not leave the call as a
  // runtime_error: the call turns it into the network error with ":broken" at the end.
  proxy->SetReadHook([](const std::string&, std::string&) { throw std::runtime_error("broken"); });
  try {
    proxy->Call<TDistrib>(DistribRequest("1"));
    ADD_FAILURE();
  } catch (const ESOAPHTTPException& error) {
    EXPECT_TRUE(std::string(error.what()).ends_with(":broken")) << error.what();
  }
  service_.Release();
}

TEST_F(SoapTransportTest, FaultModesGiveClearErrors) {
  testsupport::LabsimOptions options = Options();
  // Both values lie well beyond the client's limits: 20000 ms against a receive time-out of 700
  // ms, and 3000000 bytes against a cap of 1 << 20 = 1048576.
  options.args = {"--hang-ms", "20000", "--oversize-bytes", "3000000"};
  testsupport::LabsimServer server(options);
  struct Case {
    const char* mode;
    const char* message;
  };
  // The text is a fragment looked for in the error. For http500 it is empty because that answer is
  // expected as a SOAP fault, where the mode and a non-empty text are checked instead.
  const Case cases[] = {
      {"http500", ""},
      {"reset", "The request to "},
      {"hang", "No answer from "},
      {"malformed", "The answer to GetListaTapas is not well-formed XML"},
      {"oversized", "exceeds 1048576 bytes"},
  };
  for (const Case& c : cases) {
    // The count of 1 spends the fault on a single request, which is why the good call after the
    // loop needs no clearing.
    server.SetFault(c.mode, "GetListaTapas", 1);
    THTTPRIOEx* proxy = service_.Get(Url(server), 2000, 700, {}, TSoapC::WriteCache);
    proxy->HTTPWebNode().SetMaxResponseBytes(1 << 20);
    const auto start = Clock::now();
    try {
      proxy->Call<std::vector<TCover>>(TGetListaTapas{"ALB3030"});
      ADD_FAILURE() << c.mode;
    } catch (const ESoapFault& fault) {
      // A fault from any other mode would mean that a transport failure was taken for an answer of
      // the service.
      EXPECT_STREQ(c.mode, "http500");
      EXPECT_FALSE(std::string(fault.what()).empty());
    } catch (const ESoapError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.mode << ": " << error.what();
    }
    // Far less than the 20 s hang, so the client's own time-out must have ended the call, not the
    // server.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5)) << c.mode;
    // Put back before Release, so that the small cap cannot stay behind on the client for whoever
    // gets it next.
    proxy->HTTPWebNode().SetMaxResponseBytes(THTTPReqResp::kDefaultMaxResponseBytes);
    service_.Release();
  }
  // Nothing of the failed answers reached the cache; a good answer still comes through.
  EXPECT_FALSE(fs::exists(installation_.UserCache()));
  THTTPRIOEx* proxy = service_.Get(Url(server), 2000, 5000, {}, {});
  const auto covers = proxy->Call<std::vector<TCover>>(TGetListaTapas{"ALB3030"});
  service_.Release();
  ASSERT_EQ(covers.size(), 2u);
  EXPECT_EQ(covers[0].id, 11);
  EXPECT_EQ(covers[1].nombre, "Tapa con foto");
}

TEST_F(SoapTransportTest, ReadTimeOutIsTellableApartAlsoBehindTheLocalAnswer) {
  testsupport::LabsimOptions options = Options();
  options.args = {"--hang-ms", "20000"};
  testsupport::LabsimServer server(options);
  server.SetFault("hang", "GetListaTapas", 0);
  // No read hook: the local answer fails too, and the call still raises a read time-out.
  THTTPRIOEx* proxy = service_.Get(Url(server), 2000, 700, {}, {});
  // The local answer's failure is added to the network's, yet the exception must keep the time-out
  // type, as callers tell the cases apart by type and not by text.
  EXPECT_THROW(proxy->Call<std::vector<TCover>>(TGetListaTapas{"ALB3030"}), ESOAPReadTimeout);
  service_.Release();
  server.ClearFaults();
  server.SetFault("reset", "GetListaTapas", 1);
  proxy = service_.Get(Url(server), 2000, 700, {}, {});
  // Handlers are tried in order, so the time-out handler comes first; behind the general one it
  // would not be reached if its type derives from that one.
  try {
    proxy->Call<std::vector<TCover>>(TGetListaTapas{"ALB3030"});
    ADD_FAILURE();
  } catch (const ESOAPReadTimeout& error) {
    ADD_FAILURE() << "a reset is no read time-out: " << error.what();
  } catch (const ESOAPHTTPException&) {
  }
  service_.Release();
}

// A worker whose owner stops it gets out of a hanging call and a hanging page at once.
TEST_F(SoapTransportTest, CancelledTransfersEndSoonAfterTheFlag) {
  testsupport::LabsimOptions options = Options();
  options.args = {"--hang-ms", "20000"};
  testsupport::LabsimServer server(options);
  // Set once for both calls below, so the fault has to hold for more than one request.
  server.SetFault("hang", "", 0);
  // The two ways to wait on a server: a SOAP call and a plain page. The 8 s time-outs are far
  // above the 1.5 s allowed below, so an early end can come from the flag alone. The SOAP call
  // gives its client back before it rethrows, and the worker sees the failure.
  const std::function<void()> calls[] = {
      [&] {
        THTTPRIOEx* proxy = service_.Get(Url(server), 8000, 8000, {}, {});
        try {
          proxy->Call<std::vector<TCover>>(TGetListaTapas{"ALB3030"});
        } catch (...) {
          service_.Release();
          throw;
        }
      },
      [&] { HttpGet(server.BaseUrl() + "/", 8000, 8000); },
  };
  for (const auto& call : calls) {
    std::atomic<bool> stop{false};
    // A plain bool is enough: the worker writes it and this thread reads it after join, which
    // orders the two accesses.
    bool failed = false;
    std::thread worker([&] {
      // Opened inside the worker, the thread that makes the transfer, and closed again when the
      // worker's function ends.
      const TTransferCancelScope cancel(stop);
      try {
        call();
      } catch (const std::exception&) {
        failed = true;
      }
    });
    // Gives the worker time to get into the hanging transfer; the clock starts afterwards and
    // measures from the flag to the thread's end.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const auto start = Clock::now();
    stop = true;
    worker.join();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
    EXPECT_TRUE(failed);
  }
  std::atomic<bool> idle{false};
  // The flags of both workers were set, but a scope with an unset flag must still report no
  // cancellation.
  const TTransferCancelScope unset(idle);
  EXPECT_FALSE(TransferCancelled());
}

TEST(SoapServiceHolder, CallsOfOneServiceRunOneAtATimeOthersOverlap) {
  TSoapServiceHolder first("urn:a"), second("urn:b");
  std::atomic<bool> held{false}, released{false}, otherServed{false};
  // This thread now holds the first service. No request is sent in this test, so the URL and the
  // zero time-outs play no part.
  ASSERT_NE(first.Get("http://127.0.0.1:1/", 0, 0, {}, {}), nullptr);
  std::thread same([&] {
    first.Get("http://127.0.0.1:1/", 0, 0, {}, {});
    held = true;
    // The main thread sets released before it calls Release, so a Get that really waited finds it
    // true here.
    EXPECT_TRUE(released.load());
    first.Release();
  });
  std::thread other([&] {
    second.Get("http://127.0.0.1:1/", 0, 0, {}, {});
    otherServed = true;
    second.Release();
  });
  // Joined while the first service is still held. If the two holders shared a lock, this join
  // would not return.
  other.join();
  EXPECT_TRUE(otherServed.load());
  // Lets the other thread reach its Get; held must still be false after that, since Get has not
  // returned.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(held.load());
  // The order matters: with Release first, the waiting thread could run its check before the flag
  // is set.
  released = true;
  first.Release();
  same.join();
  EXPECT_TRUE(held.load());
}

// A TLS server on loopback with a self-signed certificate (openssl s_server).
class SelfSignedServer {
 public:
  SelfSignedServer() {
    const std::string cert = certificate_.Certificate().string();
    const std::string key = certificate_.Key().string();
    // The port is chosen and the argument strings are built before the fork, so the child has
    // nothing left to do but start the program.
    port_ = FreePort();
    const std::string accept = "127.0.0.1:" + std::to_string(port_);
    pid_ = fork();
    if (pid_ == 0) {
      execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
             cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
      // Reached when openssl cannot be started. _exit ends the child at once, without running the
      // exit handlers and destructors copied from the test process.
      _exit(127);
    }
    // Waits until the port takes connections, at most about 100 times 50 ms, or 5 s, as the child
    // needs a moment to start listening.
    for (int i = 0; i < 100 && !Accepts(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~SelfSignedServer() {
    // Ends the child and then collects it, so no zombie process remains. The certificate files
    // outlive it, because members are destroyed after this body.
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  int port() const { return port_; }

 private:
  // Binds with port 0, which makes the kernel pick a free port, reads the number back with
  // getsockname and closes the socket so that openssl can bind it.
  static int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
  }
  // Probes with a bare TCP connection and no TLS handshake; success just means that the server is
  // listening.
  bool Accepts() const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return ok;
  }

  testsupport::TestCertificate certificate_;
  int port_ = 0;
  pid_t pid_ = -1;
};

TEST(SoapHttps, ServerCertificateIsChecked) {
  const SelfSignedServer server;
  // Made directly, without a holder, so there is no Get or Release here, and no certificate is set
  // as accepted.
  THTTPRIO rio("urn:x/");
  rio.SetURL("https://127.0.0.1:" + std::to_string(server.port()) + "/dbinterface.asmx");
  rio.HTTPWebNode().SetConnectTimeout(2000);
  rio.HTTPWebNode().SetReceiveTimeout(2000);
  try {
    rio.CallText("op", {});
    ADD_FAILURE();
  } catch (const ESOAPHTTPException& error) {
    // Looks for the reason in the text, because a refused connection or a time-out would raise the
    // same exception type.
    EXPECT_NE(std::string(error.what()).find("certificate"), std::string::npos) << error.what();
  }
}

TEST(SoapSettings, SchemeIsHttpOrHttps) {
  testsupport::TempDir dir;
  const fs::path file = dir / "connect.cfg";
  testsupport::WriteFileBytes(file, "[IDS]\r\nIP=x\r\n");
  EXPECT_EQ(TSoapSettings::Read(file).UrlScheme, "http://");
  testsupport::WriteFileBytes(file, "[SOAP]\r\nSCHEME=https://\r\n");
  EXPECT_EQ(TSoapSettings::Read(file).UrlScheme, "https://");
  testsupport::WriteFileBytes(file, "[SOAP]\r\nSCHEME=file://\r\n");
  // An unsupported scheme is refused with an error and does not fall back to the default.
  EXPECT_THROW(TSoapSettings::Read(file), ESoapSettingsError);
}

}  // namespace
}  // namespace foundation
