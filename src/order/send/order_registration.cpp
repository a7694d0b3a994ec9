/*
 * Holds the stateless rules around an order's registration: the page check before it, the
 * distributor's name for it, and the reading of its answer. OrderNumber turns the answer into a
 * number, and Refusal turns that number into a notice for the customer.
 */
#include "order/send/order_registration.h"

#include <charconv>

namespace order {
bool TOrderRegistration::PagesFit(const TAlbumPages& album, int variantPages) {
  if (!album.HasPages || !album.FirstIsCover) return true;
  return album.EditablePages == variantPages;
}

std::string TOrderRegistration::DistributorText(const std::string& distributorId,
                                                const std::string& shopCode,
                                                const std::string& profCode) {
  // "VRT1" with shop code "7" gives "VRT1_7".
  if (distributorId.starts_with("VRT")) return distributorId + "_" + shopCode;
  return ReportDistributor(distributorId, profCode);
}

std::string TOrderRegistration::ReportDistributor(const std::string& distributorId,
                                                  const std::string& profCode) {
  return distributorId.starts_with("MAZEK") ? "MAZEK_" + profCode : distributorId;
}

int32_t TOrderRegistration::OrderNumber(const std::string& answer) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
  // The whole text must be a number within 32 bits: "12" gives 12, while "12a", " 12" and an empty
  // answer give 0, which Refusal reports as the unknown error.
  return error == std::errc() && end == answer.data() + answer.size() ? value : 0;
}

std::optional<TSendNotice> TOrderRegistration::Refusal(int32_t orderNumber,
                                                       const std::string& distributorText) {
  const auto status = [](int ids, std::string detail = {}) {
    return TSendNotice(TNoticeKind::Status, ids, 0, std::move(detail));
  };
  switch (orderNumber) {
    case 0:
      // The same text in every language.
      return status(0, "Error desconocido");
    case -8:
      return status(71);
    case -3:
      return status(179);
    case -2:
      return status(72);
    case -1:
      return status(75, " (" + distributorText + ")");
    default:
      // Other negative numbers, such as -4, also end here, so nullopt alone does not prove
      // acceptance.
      return std::nullopt;
  }
}

}  // namespace order
