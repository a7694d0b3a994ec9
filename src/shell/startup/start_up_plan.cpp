/*
 * Decides from edition and distributor whether the servers are probed and whether the customer
 * login comes first, and checks the screen size.
 */
#include "shell/startup/start_up_plan.h"

namespace shell {

TStartUpPlan::TStartUpPlan(std::string editionCode, std::string distributorId)
    : FEdition(std::move(editionCode)), FDistributor(std::move(distributorId)) {}

std::optional<std::string> TStartUpPlan::ScreenCheckText(int width, int height) {
  // Either side being too small is enough: 1280x599 gives the text.
  if (width >= 1024 && height >= 600) return std::nullopt;
  return "Esta aplicación debe ejecutarse con una resolución mínima \r\nde pantalla de 1024x600."
         "\r\nTu resolución es de " +
         std::to_string(width) + "x" + std::to_string(height);
}

bool TStartUpPlan::ProbesFirst() const { return CustomerEdition() && !Professional(); }

TStartUpPlan::TWayIn TStartUpPlan::WayIn(bool serverOnline) const {
  // A customer edition whose server is offline falls through to Direct, so it starts without the
  // login panel.
  if (serverOnline && ProbesFirst()) return TWayIn::LoginPanel;
  if (CustomerEdition() && Professional()) return TWayIn::DirectWithoutSplash;
  return TWayIn::Direct;
}

}  // namespace shell
