#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/soap/folianto_services_soap.h"
#include "order/send/country_list.h"
#include "order/send/send_notice.h"

namespace order {

// The fields of the registration form ("Registro de usuario"); they also carry the logged-in
// customer's e-mail and password to the payment page.
struct TRegistrationForm {
  std::string Nombre, Apellidos, Direccion, Localidad, CPostal, TelFijo, TelMovil;
  std::string Email, EmailConfirmation, Password;
  std::optional<bool> Marketing;  // "Si" / "No"; none while neither is selected
  bool TermsAccepted = false;
  TCountryList Countries;

  // The checks before sending, in their order: the first failure's warning, or nullopt when
  // the form may be sent. No country selected refuses with a warning of key 0 (no message).
  std::optional<TSendNotice> Validate() const;
  // Copies a client record into the form (the province selects its country).
  void Fill(const foundation::folianto_services::clientData& client);

  // At most one "@", a name before it, and after it a host of five characters or more with
  // two or more after its first "."; letters A-Z, digits, "-", "." and "_" only.
  static bool IsValidMail(std::string_view mail);
};

}  // namespace order
