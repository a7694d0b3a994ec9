#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "order/send/send_notice.h"

namespace order {

// What the send action needs to know of the album to be sent.
struct TAlbumPages {
  bool HasPages = false;
  bool FirstIsCover = false;
  int EditablePages = 0;
};

// The rules by which an order is registered with the lab's order service: which album may go,
// under which distributor text, and what a refused order number tells the customer.
class TOrderRegistration {
 public:
  // An album that starts with a cover must have the page count of the chosen variant; the lab
  // cannot bind any other.
  static bool PagesFit(const TAlbumPages& album, int variantPages);
  // The distributor as the order service knows it: virtual shops carry their shop code,
  // "MAZEK" professionals their professional code.
  static std::string DistributorText(const std::string& distributorId, const std::string& shopCode,
                                     const std::string& profCode);
  // The distributor as the sent-files report names it: only "MAZEK" professionals change it.
  static std::string ReportDistributor(const std::string& distributorId,
                                       const std::string& profCode);
  // The answer as an order number; 0 when it is no number.
  static int32_t OrderNumber(const std::string& answer);
  // The main gauge's text for a refused order number, nullopt for an accepted one (or a refusal
  // without a text of its own).
  static std::optional<TSendNotice> Refusal(int32_t orderNumber,
                                            const std::string& distributorText);
};

}  // namespace order
