// The browser's probe, catalogue and logs against the lab stand-in, and offline from the cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/failing_file_ops.h"
#include "foundation/soap/soap_funcs.h"
#include "log_decoder.h"
#include "shell/browser/browser.h"
#include "shell_fixture.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace shell {
namespace {

// Result of one catalogue load. failed starts as true, so a load whose callback never runs counts
// as a failure.
struct Loaded {
  bool failed = true;
  bool fromCache = false;
  std::string error;
};

class BrowserCatalogueTest : public ::testing::Test {
 protected:
  // Adds a journal to the installation's server options, so a test can read back which requests
  // arrived. Servers started with these options in one test share the journal path.
  testsupport::LabsimOptions Options() {
    testsupport::LabsimOptions options = installation_.Lab();
    options.journal = journal_ / "journal.jsonl";
    return options;
  }
  // Loads through the service path: no package folder and both flags false, unlike the batch test.
  // The handler writes into a local of this call, so OnCatalogLoaded has to fire before
  // LoadCatalog returns.
  Loaded Load(TFBrowser& browser, const std::string& distributor) {
    Loaded loaded;
    browser.OnCatalogLoaded = [&](TFBrowser&, bool failed, const std::string&,
                                  const std::string& error) {
      loaded.failed = failed;
      loaded.error = error;
    };
    browser.LoadCatalog(distributor, {}, false, loaded.fromCache, false);
    return loaded;
  }
  // The three lists run in parallel: the same index stands for the same server in its base
  // address, its database service and its address service.
  void Probe(TFBrowser& browser, const testsupport::LabsimServer& lab) {
    browser.ProbeServers({lab.BaseUrl()}, {lab.BaseUrl() + "/dbinterface.asmx"},
                         {lab.BaseUrl() + "/addressmanager.asmx"});
  }
  // Reads the log from disk again on each call, so line counts taken before and after a step can
  // be compared.
  std::vector<std::string> Log() const {
    return DecodeLog(installation_.Bin() / "connect.log", ShellInstallation::kPass);
  }

  ShellInstallation installation_;
  testsupport::TempDir journal_;
};

TEST_F(BrowserCatalogueTest, LoadsTheCatalogueAndSwitchesAndLogsEachStep) {
  testsupport::LabsimServer lab(Options());
  TFBrowser browser;
  Probe(browser, lab);
  EXPECT_TRUE(browser.ServerOnline());
  const Loaded loaded = Load(browser, "2051");
  EXPECT_FALSE(loaded.failed) << loaded.error;
  EXPECT_FALSE(loaded.fromCache);
  EXPECT_FALSE(browser.LocalMode());
  ASSERT_EQ(browser.Albums().size(), 3u);
  const TAlbum& first = *browser.Albums()[0];
  EXPECT_EQ(first.ProductId, "ALB2020");
  EXPECT_EQ(first.Variants.size(), 2u);
  // Prices are whole ten-thousandths, so 249000 is 24.90.
  EXPECT_EQ(first.Variants[0]->Price, 249000);
  EXPECT_EQ(first.CacheFolder, installation_.Bin() / ".." / ".cache");
  EXPECT_TRUE(std::filesystem::is_directory(installation_.Bin() / ".." / ".cache" / "imgs"));
  const TDistributorSwitches expected{true, true, true, true, false, true, true, true, true};
  EXPECT_EQ(browser.Switches(), expected);
  ASSERT_TRUE(browser.KeptDistributor());

  std::vector<std::string> lines = Log();
  // The slices below reach past the eighth line, so a shorter log has to stop the test here. The
  // complete log has 17 lines: seven fixed ones, the reply line and nine in the tail.
  ASSERT_GE(lines.size(), 12u);
  // The soap timing varies; the rest is fixed.
  for (std::string& line : lines)
    if (line.starts_with("SoapAlbums: ")) line = "SoapAlbums: <ms>";
  const std::vector<std::string> expectedLines = {
      "Checking ServerOnline",
      "AuthProxyRetries:0",
      "AuthRetries:0",
      "proxyserver:",
      "proxyusername:",
      "Dorequest response code:200",
      "Dorequest response text:OK",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), expectedLines);
  EXPECT_TRUE(lines[7].starts_with("Dorequest ok: "));
  const std::vector<std::string> tail = {"ServerOnline=TRUE",
                                         "Checking webservices",
                                         "SoapAlbums: <ms>",
                                         "Checked webservices",
                                         "Checking webservices2",
                                         "GetDadesDistrib in",
                                         "GetDadesDistrib:Dadesobtingudes=FALSE.Obtenint...",
                                         "GetDadesDistrib out",
                                         "Checked webservices2"};
  // Comparing up to the end of the log also proves that nothing is written after the last expected
  // line.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()), tail);

  // The log is closed after the catalogue: later reads of the distributor leave no line.
  std::optional<foundation::dbinterface::distribuidorData> record;
  browser.GetDistributorData("2051", record);
  EXPECT_EQ(Log().size(), lines.size());
}

// Goes offline in two ways: by the explicit switch while a server is reachable, and by a probe
// that finds no server. Both must give the same answers from the cache that the first block fills.
TEST_F(BrowserCatalogueTest, OfflineAnswersFromTheCacheWithoutAConnection) {
  {
    // This server stops at the end of the block; what outlives it is the cache written by the
    // successful load.
    testsupport::LabsimServer lab(Options());
    TFBrowser online;
    Probe(online, lab);
    ASSERT_FALSE(Load(online, "2051").failed);
  }
  testsupport::LabsimServer lab(Options());
  // Counted here rather than assumed to be zero, because the first server was given the same
  // journal path and its requests may still be in the file.
  const size_t before = lab.Journal().size();
  for (const bool explicitSwitch : {true, false}) {
    TFBrowser browser;
    browser.SetOffline(explicitSwitch);
    if (explicitSwitch) {
      Probe(browser, lab);
    } else {
      // Port 1 on the loopback address is not expected to have a listener, so here the probe
      // itself has to find out that there is no connection.
      browser.ProbeServers({"http://127.0.0.1:1"}, {"http://127.0.0.1:1/dbinterface.asmx"},
                           {"http://127.0.0.1:1/addressmanager.asmx"});
    }
    EXPECT_FALSE(browser.ServerOnline());
    // Both ways of being offline must also leave the connect timeout at 1.
    EXPECT_EQ(browser.ConnectTimeout(), 1);
    const Loaded loaded = Load(browser, "2051");
    EXPECT_FALSE(loaded.failed) << loaded.error;
    EXPECT_TRUE(loaded.fromCache);
    EXPECT_EQ(browser.Albums().size(), 3u);
    EXPECT_TRUE(browser.Switches().Cliparts);
    const std::vector<std::string> lines = Log();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ServerOnline=FALSE"), lines.end());
  }
  // The first round gives this check its weight: there the browser was handed the address of a
  // running server and still must not call it.
  EXPECT_EQ(lab.Journal().size(), before) << "offline, no request reaches a server";
}

TEST_F(BrowserCatalogueTest, AFailedCatalogueLeavesItEmptyAndTheSwitchesOff) {
  testsupport::LabsimServer lab(Options());
  TFBrowser browser;
  Probe(browser, lab);
  // Set only after the probe, so the browser counts as online and it is the catalogue call that
  // meets the error. With the fault in place earlier, the probe could fail first and the load
  // would take the offline path.
  lab.SetFault("http500", "", 0);
  const Loaded loaded = Load(browser, "2051");
  EXPECT_TRUE(loaded.failed);
  EXPECT_FALSE(loaded.error.empty());
  EXPECT_TRUE(browser.Albums().empty());
  // A default-constructed set of switches stands for everything off, so nothing may remain from a
  // partly handled answer.
  EXPECT_EQ(browser.Switches(), TDistributorSwitches{});
  size_t catalogueCalls = 0;
  for (const nlohmann::json& entry : lab.Journal())
    if (entry.value("operation", "") == "getCatalog") ++catalogueCalls;
  EXPECT_EQ(catalogueCalls, 3u) << "three attempts while the server answers";
  const std::vector<std::string> lines = Log();
  // Three attempts leave three retry lines, so the last attempt logs one too although no further
  // call follows it.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.starts_with("SoapAlbums Retry:"); }),
            3);
}

// The professional's code is joined to the distributor with an underscore: MAZEK and P77 are asked
// for as MAZEK_P77.
TEST_F(BrowserCatalogueTest, AsksForTheProfessionalsOwnCatalogue) {
  testsupport::LabsimServer lab(Options());
  TFBrowser browser;
  Probe(browser, lab);
  browser.SetProfCode("P77");
  Load(browser, "MAZEK");
  bool asked = false;
  // asked is overwritten at each getCatalog entry, so the last such call in the journal decides
  // the result.
  for (const nlohmann::json& entry : lab.Journal())
    if (entry.value("operation", "") == "getCatalog")
      asked = entry["args"]["idDistribuidor"] == "MAZEK_P77";
  EXPECT_TRUE(asked);
}

// Batch mode takes its products from a folder of packages instead of a service. The folder is
// empty here, which must count as a successful load with no albums rather than as a failure.
TEST_F(BrowserCatalogueTest, TheBatchModeReadsPackagesAndFixesTheSwitches) {
  testsupport::TempDir scan;
  TFBrowser browser;
  browser.ProbeServers({}, {}, {});
  // Both flags start at the opposite of the expected value, so the test passes only if the load
  // really sets them.
  bool servedFromCache = true;
  bool failed = true;
  browser.OnCatalogLoaded = [&](TFBrowser&, bool f, const std::string& cacheFile,
                                const std::string&) {
    failed = f;
    EXPECT_TRUE(cacheFile.ends_with("catalog-2051.xml")) << cacheFile;
  };
  browser.LoadCatalog("2051", scan.path(), true, servedFromCache, true);
  EXPECT_FALSE(failed);
  EXPECT_FALSE(servedFromCache);
  EXPECT_TRUE(browser.LocalMode());
  EXPECT_TRUE(browser.SortByName());
  EXPECT_TRUE(browser.Albums().empty());
  EXPECT_EQ(browser.Switches(), TDistributorSwitches::Batch());
  EXPECT_TRUE(browser.Switches().BurnToDisc);
  EXPECT_FALSE(browser.Switches().InternetUpload);
}

// The start index names the server before the first one used. With start 2 of three, the catalogue
// call goes to index 0, the next service address is index 1 and the address service after that is
// index 2, so both kinds of address advance one common position.
TEST_F(BrowserCatalogueTest, CallsGoRoundTheServersFromAfterTheStart) {
  // Only the first server gets the journal, so an entry in it proves that the call went to index
  // 0.
  testsupport::LabsimServer lab0(Options()), lab1(installation_.Lab()), lab2(installation_.Lab());
  std::vector<std::string> probe, service, address;
  for (const testsupport::LabsimServer* lab : {&lab0, &lab1, &lab2}) {
    probe.push_back(lab->BaseUrl());
    service.push_back(lab->BaseUrl() + "/dbinterface.asmx");
    address.push_back(lab->BaseUrl() + "/addressmanager.asmx");
  }
  TFBrowser browser;
  browser.ProbeServers(probe, service, address, 2);
  ASSERT_TRUE(browser.ServerOnline());
  bool fromCache = true;
  EXPECT_FALSE(browser.LoadCatalogFromService("2051", fromCache));
  const std::vector<nlohmann::json> journal = lab0.Journal();
  ASSERT_FALSE(journal.empty()) << "with start 2 of three, the first call goes to index 0";
  EXPECT_EQ(journal.back().value("operation", ""), "getCatalog");
  EXPECT_EQ(browser.NextServerUrl(false), service[1]);
  EXPECT_EQ(browser.NextServerUrl(true), address[2]);
}

// Fails one file operation per round, the first in round 0, the second in round 1 and so on, until
// a round ends with no failure. By then each step of the save has been hit once.
TEST_F(BrowserCatalogueTest, AFailedPictureWriteKeepsTheOldPicture) {
  testsupport::LabsimServer lab(Options());
  TFBrowser browser;
  Probe(browser, lab);
  ASSERT_FALSE(Load(browser, "2051").failed);
  const auto stored = browser.CacheDir() / "imgs" / "alb2020.png";
  const std::string fresh = testsupport::ReadFileBytes(
      std::filesystem::path(PB_SOURCE_DIR) / "resources" / "labsim" / "pictures" / "alb2020.png");
  for (int n = 0;; ++n) {
    // Put back in each round, and before the failing operations are installed, so the round's
    // fault can only hit the download.
    testsupport::WriteFileBytes(stored, "old picture");
    testsupport::TFailingNth ops(n);
    bool failed = false;
    {
      platform::TScopedFileOps scope(ops);
      // DownloadImage returns true when it failed.
      failed = browser.DownloadImage("2051", "alb2020.png");
    }
    if (!ops.Failed()) {
      EXPECT_FALSE(failed);
      EXPECT_EQ(testsupport::ReadFileBytes(stored), fresh);
      // The first clean round must be number 4 or later, so at least four separate steps were made
      // to fail. A lower number would mean that the save bypasses the replaceable file operations.
      EXPECT_GT(n, 3) << "every step of the save was failed once";
      break;
    }
    // A failed write of the response cache is dropped and the picture still comes; a failed
    // sync of the folder after the rename leaves the new picture whole.
    const std::string now = testsupport::ReadFileBytes(stored);
    // Either the new picture is complete, or the call reported failure and the old one is
    // untouched. A mixture, or an old picture reported as success, is an error.
    EXPECT_TRUE(now == fresh || (failed && now == "old picture")) << "step " << n;
    for (const auto& entry : std::filesystem::directory_iterator(stored.parent_path()))
      EXPECT_EQ(entry.path(), stored) << "step " << n << " left a temporary";
  }
}

TEST_F(BrowserCatalogueTest, StoresProductPicturesUnderTheirLookupName) {
  testsupport::LabsimServer lab(Options());
  TFBrowser browser;
  Probe(browser, lab);
  ASSERT_FALSE(Load(browser, "2051").failed);
  browser.FetchProductImage("alb2020.png");
  const auto stored = browser.CacheDir() / "imgs" / "alb2020.png";
  EXPECT_EQ(testsupport::ReadFileBytes(stored),
            testsupport::ReadFileBytes(std::filesystem::path(PB_SOURCE_DIR) / "resources" /
                                       "labsim" / "pictures" / "alb2020.png"));
  // Taken from the imgs folder, this name would land one level up in the cache folder, which is
  // why the next check looks there. The true result means the download was refused.
  EXPECT_TRUE(browser.DownloadImage("2051", "../escape.png"));
  EXPECT_FALSE(std::filesystem::exists(browser.CacheDir() / "escape.png"));
}

}  // namespace
}  // namespace shell
