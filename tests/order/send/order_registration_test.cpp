/*
 * Checks the static helpers around registering an order, with no service running: the album's page
 * count is held against the variant's, the distributor text gets its code, and the service's
 * answer becomes a number and then a notice. The last two form a chain, as Refusal is given what
 * OrderNumber made of the answer.
 */
#include "order/send/order_registration.h"

#include <gtest/gtest.h>

namespace order {
namespace {

TEST(OrderRegistrationTest, OnlyAnAlbumWithACoverIsHeldToTheVariantsPageCount) {
  // With both flags set the count must equal 24 exactly, so 26 and 22 fail; with the second flag
  // false, 26 passes.
  const struct {
    const char* name;
    TAlbumPages album;
    bool fits;
  } cases[] = {
      {"cover, same count", {true, true, 24}, true},
      {"cover, more pages", {true, true, 26}, false},
      {"cover, fewer pages", {true, true, 22}, false},
      {"first page no cover", {true, false, 26}, true},
      {"no pages", {false, false, 0}, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TOrderRegistration::PagesFit(c.album, 24), c.fits) << c.name;
}

TEST(OrderRegistrationTest, DistributorTextCarriesShopOrProfessionalCode) {
  EXPECT_EQ(TOrderRegistration::DistributorText("VRT3001", "TIENDA7", "P77"), "VRT3001_TIENDA7");
  // The text is cut to MAZEK before the code is added; 2051 takes neither code.
  EXPECT_EQ(TOrderRegistration::DistributorText("MAZEK01", "TIENDA7", "P77"), "MAZEK_P77");
  EXPECT_EQ(TOrderRegistration::DistributorText("2051", "TIENDA7", "P77"), "2051");
}

TEST(OrderRegistrationTest, RefusedOrderNumbersTellWhy) {
  const struct {
    const char* answer;
    int32_t number;
    std::optional<TSendNotice> refusal;
  } cases[] = {
      {"70012", 70012, std::nullopt},
      {"0", 0, TSendNotice{TNoticeKind::Status, 0, 0, "Error desconocido"}},
      {"ABC", 0, TSendNotice{TNoticeKind::Status, 0, 0, "Error desconocido"}},
      {"12ABC", 0, TSendNotice{TNoticeKind::Status, 0, 0, "Error desconocido"}},
      {"-8", -8, TSendNotice{TNoticeKind::Status, 71}},
      {"-3", -3, TSendNotice{TNoticeKind::Status, 179}},
      {"-2", -2, TSendNotice{TNoticeKind::Status, 72}},
      {"-1", -1, TSendNotice{TNoticeKind::Status, 75, 0, " (VRT3001_TIENDA7)"}},
      {"-5", -5, std::nullopt},
  };
  for (const auto& c : cases) {
    // An answer must be a number as a whole: "12ABC" gives 0, not 12. As -5 brings no notice, an
    // empty refusal does not by itself mean a positive number.
    const int32_t number = TOrderRegistration::OrderNumber(c.answer);
    EXPECT_EQ(number, c.number) << c.answer;
    EXPECT_EQ(TOrderRegistration::Refusal(number, "VRT3001_TIENDA7"), c.refusal) << c.answer;
  }
}

}  // namespace
}  // namespace order
