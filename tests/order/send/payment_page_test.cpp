#include "order/send/payment_page.h"

#include <gtest/gtest.h>

#include "foundation/soap/http_get.h"
#include "send_fixture.h"

namespace order {
namespace {

TEST(PaymentPageTest, UrlEncodesEachValueWithLowerCasePlus) {
  // A raw "&" in a value would start a new parameter and a raw "+" may be read as a space, so they
  // become %26 and %2b; "@" stays as it is.
  EXPECT_EQ(TPaymentPage::Url("https://", "lab.example/pay/",
                              {"ana+fotos@example.com", "p&s s+1", "MAZEK_P77", "es"}),
            "https://lab.example/pay/?eml=ana%2bfotos@example.com&pwd=p%26s%20s%2b1"
            "&id_distribuidor=MAZEK_P77&idm=es");
}

TEST(PaymentPageTest, BasketIsOfferedWhereThereIsACustomerArea) {
  // A customer area is enough for the basket, even with credit. Without one it takes exactly
  // "MAZEK" and no credit; "MAZEK01" closes.
  const struct {
    bool area;
    const char* distributor;
    bool credit;
    TAfterOrder next;
  } cases[] = {
      {false, "2051", false, TAfterOrder::Close},   {false, "MAZEK", true, TAfterOrder::Close},
      {false, "MAZEK", false, TAfterOrder::Basket}, {false, "MAZEK01", false, TAfterOrder::Close},
      {true, "2051", true, TAfterOrder::Basket},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TPaymentPage::Next(c.area, c.distributor, c.credit), c.next) << c.distributor;
}

TEST(PaymentPageTest, WindowHeightFollowsTheScreen) {
  // Each limit belongs to the lower step: 700 still gives 550, and 800 still gives 650.
  const std::pair<int, int> cases[] = {{700, 550}, {701, 650}, {800, 650}, {801, 750}};
  for (const auto& [screen, height] : cases)
    EXPECT_EQ(TPaymentPage::WindowHeight(screen), height) << screen;
}

// The stand-in's customer area records the address as it arrived, but for the password.
TEST(PaymentPageTest, StandInReceivesThePlusEncoded) {
  SendInstallation installation;
  const std::string url =
      TPaymentPage::Url("http://", installation.Lab().HostPort() + "/pay/",
                        {"lucia+album@example.com", "Pilar+2024", "2051", "es"});
  foundation::HttpGet(url, 5000, 5000);
  // The request just made is the journal's newest entry. Its password is masked, so the mail alone
  // proves the encoding here.
  const nlohmann::json last = installation.Lab().Journal().back();
  EXPECT_EQ(last["target"],
            "/pay/?eml=lucia%2balbum@example.com&pwd=***&id_distribuidor=2051&idm=es");
  EXPECT_EQ(last["query"], "eml=lucia%2balbum@example.com&pwd=***&id_distribuidor=2051&idm=es");
}

}  // namespace
}  // namespace order
