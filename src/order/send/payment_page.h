#pragma once

#include <string>

namespace order {

// Where a confirmed order goes next.
enum class TAfterOrder { Close, Basket };

// The customer's area where a confirmed order is paid. Its address carries the customer's
// login, so it is opened only in the send window's own view and never written to a log.
class TPaymentPage {
 public:
  struct TLogin {
    std::string Mail;
    std::string Password;
    std::string Distributor;  // as the sent-files report names it
    std::string Language;
  };

  // scheme: the installation's, "https://" or "http://"; payServices: [IDS] PAYSERVICES.
  // Each value is percent-encoded; the peer reads "%2b" for a "+" (a bare "+" would be a
  // space to it).
  static std::string Url(const std::string& scheme, const std::string& payServices,
                         const TLogin& login);
  // The basket is offered where the distributor has a customer area, or to a "MAZEK"
  // professional without credit.
  static TAfterOrder Next(bool accessClientArea, const std::string& distributorId,
                          bool creditActive);
  // The payment window's height for the screen's.
  static int WindowHeight(int screenHeight);

 private:
  static std::string Encoded(const std::string& value);
};

}  // namespace order
