// The URL parts, the rotation and the one-time probe against the lab stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/soap/server_url.h"
#include "shell/server/server_probe.h"
#include "shell/server/server_rotation.h"
#include "shell_fixture.h"

namespace shell {
namespace {

TEST(ServerUrl, TakesHostAndPortWithoutPath) {
  struct Case {
    const char* url;
    std::string scheme;
    std::string host;
    int port;
  };
  // A missing scheme counts as http, and a missing port follows the scheme: 80 or 443. In
  // lab.invalid/a:b the colon comes after the slash, so it belongs to the path and is no port.
  const Case cases[] = {
      {"http://lab.invalid", "http://", "lab.invalid", 80},
      {"http://lab.invalid:8089/dbinterface.asmx", "http://", "lab.invalid", 8089},
      {"lab.invalid/a:b", "http://", "lab.invalid", 80},
      {"http://127.0.0.1:8089", "http://", "127.0.0.1", 8089},
      {"https://lab.invalid/dbinterface.asmx", "https://", "lab.invalid", 443},
      {"https://127.0.0.1:8443", "https://", "127.0.0.1", 8443}};
  for (const Case& c : cases) {
    const foundation::TServerUrl url = foundation::TServerUrl::Parse(c.url);
    EXPECT_EQ(url.Host, c.host) << c.url;
    EXPECT_EQ(url.Port, c.port) << c.url;
    // Root() writes the port even when it is the scheme's default.
    EXPECT_EQ(url.Root(), c.scheme + c.host + ":" + std::to_string(c.port)) << c.url;
  }
}

TEST(ServerRotation, StartsAfterTheRandomStartAndWraps) {
  TServerRotation rotation;
  EXPECT_THROW(rotation.NextServerUrl(false), std::runtime_error) << "no probe yet";
  // The start is the index before the first one used: from 2 the next is (2 + 1) % 3 = 0. Both
  // lists share one position, and the argument picks the list, so the calls give s0, a1, s2 and s0
  // again.
  rotation.Set({"s0", "s1", "s2"}, {"a0", "a1", "a2"}, 2);
  EXPECT_EQ(rotation.NextServerUrl(false), "s0");
  EXPECT_EQ(rotation.NextServerUrl(true), "a1");
  EXPECT_EQ(rotation.NextServerUrl(false), "s2");
  EXPECT_EQ(rotation.NextServerUrl(false), "s0");
  // The start is random, so this samples its range: with three servers it must be 0, 1 or 2.
  for (int i = 0; i < 50; ++i) EXPECT_LT(TServerRotation::RandomStart(3), 3u);
}

TEST(ServerProbe, CountsAnswersAndForbiddenAsOnline) {
  ShellInstallation installation;
  struct Case {
    int rootStatus;
    bool online;
    const char* logged;  // a line the probe must have logged
  };
  // A 403 still proves that a server is answering, so it counts as online; a 404 does not.
  const Case cases[] = {{200, true, "Dorequest response code:200"},
                        {403, true, "Connect  403:Forbidden"},
                        {404, false, "Dorequest response code:404"}};
  for (const Case& c : cases) {
    testsupport::LabsimOptions options = installation.Lab();
    options.args = {"--root-status", std::to_string(c.rootStatus)};
    testsupport::LabsimServer lab(options);
    std::vector<std::string> log;
    const TServerProbe probe(10000, [&](std::string_view line) { log.emplace_back(line); });
    // The probe asks the root, whatever path the URL has.
    EXPECT_EQ(probe.IsServerOnline(lab.BaseUrl() + "/dbinterface.asmx"), c.online) << c.rootStatus;
    EXPECT_NE(std::find(log.begin(), log.end(), c.logged), log.end()) << c.rootStatus;
    // The last line logged is the same for all three statuses, the offline 404 included, so it
    // says that the request completed and not that the server is online.
    EXPECT_EQ(log.back().rfind("Dorequest ok: ", 0), 0u);
  }
  std::vector<std::string> log;
  const TServerProbe probe(1000, [&](std::string_view line) { log.emplace_back(line); });
  // No server answers on port 1, so the connection itself fails and the log opens with that
  // failure instead of a status.
  EXPECT_FALSE(probe.IsServerOnline("http://127.0.0.1:1"));
  EXPECT_EQ(log.front().rfind("Connect failed: ", 0), 0u);
}

}  // namespace
}  // namespace shell
