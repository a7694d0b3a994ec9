#pragma once

#include <optional>
#include <string>

#include "shell/mail/contact_mail.h"

namespace shell {

// The mail window's decisions. The fields stay from one showing to the next within the run;
// the comment starts empty each time.
class TMailForm {
 public:
  static constexpr int kSend = 1, kCancel = 2;

  // A new showing: the comment emptied, each prefill taken only by an empty field.
  void Begin(bool required, const std::string& name, const std::string& phone,
             const std::string& mail);
  // "Enviar": in the required mode the text of the first empty field of name, phone and
  // e-mail (the window stays open); empty when the window may close.
  std::optional<std::string> MissingField() const;
  // How "Enviar" closes the window: an empty comment closes it as cancelled, silently.
  int SendResult() const { return Fields.Comment.empty() ? kCancel : kSend; }

  bool Required() const { return FRequired; }

  TMailFields Fields;

 private:
  bool FRequired = false;
};

}  // namespace shell
