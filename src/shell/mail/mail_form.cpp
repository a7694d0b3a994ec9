/*
 * Readies the mail window's fields for a showing and tests the obligatory ones in the mode that
 * Begin has set.
 */
#include "shell/mail/mail_form.h"

namespace shell {

namespace {

void Prefill(std::string& field, const std::string& value) {
  if (field.empty()) field = value;
}

}  // namespace

void TMailForm::Begin(bool required, const std::string& name, const std::string& phone,
                      const std::string& mail) {
  FRequired = required;
  Fields.Comment.clear();
  Prefill(Fields.Name, name);
  Prefill(Fields.Phone, phone);
  Prefill(Fields.Mail, mail);
}

std::optional<std::string> TMailForm::MissingField() const {
  // The comment is not tested here, as SendResult deals with it. A field holding only blanks
  // counts as filled.
  if (!FRequired) return std::nullopt;
  if (Fields.Name.empty()) return "El campo \"Nombre\" es obligatorio";
  if (Fields.Phone.empty()) return "El campo \"Teléfono\" es obligatorio";
  if (Fields.Mail.empty()) return "El campo \"E-mail\" es obligatorio";
  return std::nullopt;
}

}  // namespace shell
