/*
 * Builds the payment address with its login values encoded, and decides whether a confirmed order
 * leads to the basket and how tall its window is.
 */
#include "order/send/payment_page.h"

#include <cctype>
#include <cstdio>

namespace order {

std::string TPaymentPage::Url(const std::string& scheme, const std::string& payServices,
                              const TLogin& login) {
  return scheme + payServices + "?eml=" + Encoded(login.Mail) + "&pwd=" + Encoded(login.Password) +
         "&id_distribuidor=" + Encoded(login.Distributor) + "&idm=" + Encoded(login.Language);
}

TAfterOrder TPaymentPage::Next(bool accessClientArea, const std::string& distributorId,
                               bool creditActive) {
  if (accessClientArea) return TAfterOrder::Basket;
  return distributorId == "MAZEK" && !creditActive ? TAfterOrder::Basket : TAfterOrder::Close;
}

int TPaymentPage::WindowHeight(int screenHeight) {
  // Heights from 701 to 800 fall through to 650.
  if (screenHeight >= 801) return 750;
  if (screenHeight <= 700) return 550;
  return 650;
}

std::string TPaymentPage::Encoded(const std::string& value) {
  std::string out;
  for (const char c : value) {
    // std::isalnum is undefined for negative values, which a plain char above 127 can be.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@') {
      out += c;
    } else if (c == '+') {
      out += "%2b";
    } else {
      // Room for "%", two hex digits and the closing zero: a space becomes "%20".
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      out += hex;
    }
  }
  return out;
}

}  // namespace order
