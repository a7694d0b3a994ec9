/*
 * Checks the web address built for the customer area from its parts: host and path, login,
 * distributor, language and scheme. A single table drives one static function, with no state
 * between cases, and the whole address is compared, so the order of the query parameters counts
 * too.
 */
#include "shell/selection/customer_area_link.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(CustomerAreaLink, CarriesTheLoginOnlyWhenLoggedInAndTheProfessionalsCode) {
  struct Case {
    const char* name;
    TCustomerAreaLink::TParts parts;
    const char* address;
  };
  // Values are percent-encoded as UTF-8 bytes: "a+b c" becomes a%2Bb%20c, since a bare plus would
  // be read back as a space, and "é" becomes %C3%A9. A stored mail and password are left out
  // unless the login flag is set. A distributor with the professional prefix loses its suffix and
  // takes the code after an underscore, so MAZEK7 with P-77 gives MAZEK_P-77. Leaving out the last
  // part gives plain http.
  const Case cases[] = {
      {"logged in",
       {"lab.example/pay/", "ana@example.com", "a+b c", true, "2051", "", "es"},
       "http://lab.example/pay/?eml=ana%40example.com&pwd=a%2Bb%20c&id_distribuidor=2051&idm=es"},
      {"a password with the query's own characters",
       {"127.0.0.1:8089/pay/", "ana+fotos@lab.example", "a&b=c d+é", true, "2051", "", "es"},
       "http://127.0.0.1:8089/pay/?eml=ana%2Bfotos%40lab.example&pwd=a%26b%3Dc%20d%2B%C3%A9"
       "&id_distribuidor=2051&idm=es"},
      {"remembered but not logged in",
       {"lab.example/pay/", "ana@example.com", "x", false, "2051", "", "en"},
       "http://lab.example/pay/?id_distribuidor=2051&idm=en"},
      {"the professional distributor, any suffix",
       {"lab.example/pay/", "", "", false, "MAZEK7", "P-77", "es"},
       "http://lab.example/pay/?id_distribuidor=MAZEK_P-77&idm=es"},
      {"an address of the lab stand-in",
       {"127.0.0.1:8089/pay/", "", "", false, "2051", "", "es"},
       "http://127.0.0.1:8089/pay/?id_distribuidor=2051&idm=es"},
      {"an old server address",
       {"192.0.2.10/pay/", "", "", false, "2051", "", "es"},
       "http://download.photobook.invalid/pay/?id_distribuidor=2051&idm=es"},
      {"the installation's scheme",
       {"lab.example/pay/", "ana@example.com", "x", true, "2051", "", "es", "https://"},
       "https://lab.example/pay/?eml=ana%40example.com&pwd=x&id_distribuidor=2051&idm=es"},
      {"accented text in UTF-8",
       {"lab.example/pay/", "", "", false, "Año", "", "es"},
       "http://lab.example/pay/?id_distribuidor=A%C3%B1o&idm=es"},
  };
  // The case's name is printed on failure, as the addresses alone look much alike.
  for (const Case& c : cases) EXPECT_EQ(TCustomerAreaLink::Address(c.parts), c.address) << c.name;
}

}  // namespace
}  // namespace shell
