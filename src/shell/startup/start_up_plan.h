#pragma once

#include <optional>
#include <string>

#include "foundation/settings/settings.h"

namespace shell {

// The start-up's own decisions: the screen check and the way in by edition and distributor.
class TStartUpPlan {
 public:
  enum class TWayIn {
    LoginPanel,          // the splash's customer login starts the controller later
    Direct,              // the splash shows, then the controller starts
    DirectWithoutSplash  // the professional distributor of the shop edition
  };

  TStartUpPlan(std::string editionCode, std::string distributorId);

  // The error text for a screen smaller than 1024 x 600; empty for a large enough one.
  static std::optional<std::string> ScreenCheckText(int width, int height);
  // Whether the catalogue servers are probed before the way in is chosen.
  bool ProbesFirst() const;
  TWayIn WayIn(bool serverOnline) const;

  static constexpr const char* kCustomerEdition = "QUIRN";

 private:
  bool CustomerEdition() const { return FEdition == kCustomerEdition; }
  bool Professional() const { return FDistributor == foundation::kProfessionalDistributor; }

  std::string FEdition;
  std::string FDistributor;
};

}  // namespace shell
