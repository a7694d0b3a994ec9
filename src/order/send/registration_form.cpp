/*
 * Checks the registration form before sending and loads a client record into it; Validate stops at
 * the first failing rule and leaves the address to IsValidMail, while Fill writes the fields that
 * Validate later reads.
 */
#include "order/send/registration_form.h"

#include <algorithm>

namespace order {
namespace {

// Plain ASCII ranges, so accented letters and a second "@" are refused. An empty text passes, so
// the caller has to refuse an empty name itself.
bool MailCharacters(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_';
  });
}

TSendNotice Warning(int ids) { return {TNoticeKind::Warning, ids, 0}; }

}  // namespace

bool TRegistrationForm::IsValidMail(std::string_view mail) {
  const size_t at = mail.find('@');
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view name = mail.substr(0, at);
  const std::string_view host = mail.substr(at + 1);
  const size_t dot = host.find('.');
  return host.size() >= 5 && dot != std::string_view::npos && host.size() - dot - 1 >= 2 &&
         MailCharacters(name) && MailCharacters(host);
}

std::optional<TSendNotice> TRegistrationForm::Validate() const {
  if (!Countries.SelectedCountry()) return Warning(0);
  if (Email != EmailConfirmation) return Warning(57);
  if (!TermsAccepted) return Warning(58);
  // Tests whether a choice was made, not which: an explicit "No" passes.
  if (!Marketing) return Warning(59);
  if (Email.empty() || Password.empty()) return Warning(60);
  const std::string* required[] = {&Nombre, &Apellidos, &Direccion, &CPostal, &Localidad};
  // The array's order fixes the key: an empty CPostal is index 3 and gives 64.
  for (int i = 0; i < 5; ++i)
    if (required[i]->empty()) return Warning(61 + i);
  if (!Countries.SelectedProvince()) return Warning(66);
  if (!IsValidMail(Email)) return Warning(67);
  if (CPostal.size() != 5) return Warning(68);
  if (TelFijo.empty() && TelMovil.empty()) return Warning(118);
  return std::nullopt;
}

void TRegistrationForm::Fill(const foundation::folianto_services::clientData& client) {
  Nombre = client.nombre.value_or("");
  Apellidos = client.apellidos.value_or("");
  Direccion = client.direccion.value_or("");
  Localidad = client.localidad.value_or("");
  CPostal = client.codigopostal.value_or("");
  Countries.SelectByProvince(client.provincia.value_or(""));
  TelFijo = client.telfijo.value_or("");
  TelMovil = client.telmovil.value_or("");
  Email = client.email.value_or("");
  // Without this copy an older confirmation could make Validate refuse with 57.
  EmailConfirmation = Email;
  Password = client.clave.value_or("");
  Marketing = client.aceptaMarketing;
}

}  // namespace order
