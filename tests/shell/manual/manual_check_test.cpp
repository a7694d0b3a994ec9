/*
 * Checks when the service's manual is offered for download. Ask sends the distributor's number to
 * the lab, compares the version text of the answer with the local one, and returns the address,
 * version and size if they differ. An installation without a server, or with one that does not
 * answer, yields no offer.
 */
#include "shell/manual/manual_check.h"

#include <gtest/gtest.h>

#include "manual_lab.h"

namespace shell {
namespace {

class ManualCheckTest : public ::testing::Test {
 protected:
  TManualCheck Check(std::vector<std::string> servers) const {
    return TManualCheck("http://", std::move(servers), "/dbinterface.asmx", "2051");
  }

  ShellInstallation installation_;
  ManualLab lab_{installation_.Lab()};
};

// The texts are compared, not the dates they mean. 11:00 in Z and 12:00 at +01'00' are the same
// moment and still count as different, and a newer local manual gets the offer too.
TEST_F(ManualCheckTest, OnlyADifferentVersionTextIsOffered) {
  struct Case {
    const char* name;
    const char* local;
    bool offered;
  };
  const Case cases[] = {
      {"the same", ManualLab::kVersion, false},
      {"an older one", "D:20230101000000+01'00'", true},
      {"a newer one", "D:20250101000000+01'00'", true},
      {"the same date in another form", "D:20240131110000Z", true},
      {"no local manual", "", true},
  };
  const TManualCheck check = Check({lab_.Service().HostPort()});
  for (const Case& c : cases) {
    const std::optional<TManualOffer> offer = check.Ask(c.local);
    EXPECT_EQ(offer.has_value(), c.offered) << c.name;
    // Without an offer there is nothing to compare, and reading the empty optional would be
    // undefined.
    if (!offer) continue;
    EXPECT_EQ(offer->Url, lab_.FileUrl("manual.pdf")) << c.name;
    EXPECT_EQ(offer->Version, ManualLab::kVersion) << c.name;
    EXPECT_EQ(offer->SizeBytes, int64_t(ManualLab::Manual().size())) << c.name;
  }
}

TEST_F(ManualCheckTest, WithoutAServiceNothingIsOffered) {
  // An empty server list is a normal state here: no offer and no exception, even with no local
  // manual.
  EXPECT_FALSE(Check({}).Ask(""));
  lab_.Service().Stop();
  EXPECT_FALSE(Check({lab_.Service().HostPort()}).Ask(""));
}

TEST_F(ManualCheckTest, TheServiceIsAskedWithTheDistributorsSignature) {
  ASSERT_TRUE(Check({lab_.Service().HostPort()}).Ask(""));
  bool asked = false;
  // The last getVersionManual entry decides. It has to carry the distributor's number and no mark
  // of a fault.
  for (const nlohmann::json& entry : lab_.Service().Journal())
    if (entry.value("operation", "") == "getVersionManual")
      asked = entry["args"]["idDistribuidor"] == "2051" && !entry.contains("fault");
  EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace shell
