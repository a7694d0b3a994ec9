/*
 * Checks the addresses that TStartLinks builds from a base URL, a distributor, a language and an
 * optional professional.
 */
#include "shell/start/start_links.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

const TProfessional kProfessional{"P77", "tok3n"};

TEST(StartLinksTest, ALinkCategoryGetsTheTokenAfterTheRightSeparator) {
  struct Case {
    const char* name;
    const char* url;
    std::optional<TProfessional> professional;
    const char* address;
  };
  // The token follows ? or, when the URL already has a query, &. Without a professional the URL
  // stays as it is and even the language is left out.
  const Case cases[] = {
      {"no query yet", "http://lab.example/app", kProfessional,
       "http://lab.example/app?TOKEN=tok3n&idm=ca"},
      {"a query already", "http://lab.example/app?x=1", kProfessional,
       "http://lab.example/app?x=1&TOKEN=tok3n&idm=ca"},
      {"no professional", "http://lab.example/app?x=1", std::nullopt, "http://lab.example/app?x=1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TStartLinks::CategoryLink(c.url, c.professional, "ca"), c.address) << c.name;
}

TEST(StartLinksTest, TheStartPageAddressCarriesDistributorLanguageAndCustomer) {
  EXPECT_EQ(TStartLinks::StartPage("http://lab.example/inicio.aspx?id=", "2051", std::nullopt, "es",
                                   "c9"),
            "http://lab.example/inicio.aspx?id=2051&idm=es&cln=c9");
  // A professional's id is joined to the distributor with an underscore, and an empty customer
  // still leaves its cln= parameter in place.
  EXPECT_EQ(TStartLinks::StartPage("http://lab.example/inicio.aspx?id=", "MAZEK", kProfessional,
                                   "pt", ""),
            "http://lab.example/inicio.aspx?id=MAZEK_P77&idm=pt&cln=");
}

}  // namespace
}  // namespace shell
