/*
 * Composes the messages of the two mailboxes and hands them to the catalogue service for sending.
 * Contact and Suggestion only build a TMailMessage; DistributorMail asks the service for an
 * address, and SendContactMail encodes a message and passes it on. Both requests go to ServiceUrl
 * with the same timeouts and carry a hash from HashWithSeed, and a call that raises becomes an
 * empty text or false.
 */
#include "shell/mail/contact_mail.h"

#include "foundation/settings/settings.h"
#include "foundation/soap/db_interface_soap.h"
#include "foundation/soap/soap_funcs.h"
#include "platform/base64.h"
#include "shell/server/service_call.h"

namespace shell {
namespace db = foundation::dbinterface;

TContactMail::TContactMail(std::string scheme, std::vector<std::string> servers,
                           std::string servicePath, std::string distributorId,
                           std::string suggestionMail, std::string applicationName)
    : FScheme(std::move(scheme)),
      FServers(std::move(servers)),
      FServicePath(std::move(servicePath)),
      FDistributorId(std::move(distributorId)),
      FSuggestionMail(std::move(suggestionMail)),
      FApplicationName(std::move(applicationName)) {}

std::string TContactMail::ServiceUrl() const {
  return FScheme + (FServers.empty() ? std::string() : FServers.front()) + FServicePath;
}

std::string TContactMail::Body(const TMailFields& fields) {
  return fields.Comment + "\r\n\r\n" + fields.Name + "\r\n" + fields.Phone;
}

TMailMessage TContactMail::Contact(const TMailFields& fields, const std::string& recipient) const {
  return {fields.Mail, recipient, "Buzón de contacto " + FApplicationName, Body(fields)};
}

TMailMessage TContactMail::Suggestion(const TMailFields& fields) const {
  return {fields.Mail, FSuggestionMail, "Buzón de sugerencias " + FApplicationName, Body(fields)};
}

std::string TContactMail::DistributorMail() const {
  try {
    const std::optional<db::distribuidorData> record =
        CallService(foundation::DbInterfaceSoapService(), ServiceUrl(), kTimeoutMs, kTimeoutMs,
                    db::getDistribData{FDistributorId, foundation::HashWithSeed(FDistributorId)});
    // A missing record and a record without a mail both give the empty text.
    return record ? record->mail.value_or("") : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

bool TContactMail::SendContactMail(TMailMessage message) const {
  // Works on the function's own copy of the message. It has to come before the encoding, since the
  // encoded texts are what is sent and hashed.
  if (message.Sender.empty()) {
    message.Sender = FSuggestionMail;
    message.Body = std::string(kNoSenderNote) + "\r\n\r\n" + message.Body;
  }
  const std::string from = foundation::TsoapFuncs::Base64Latin1(message.Sender);
  const std::string to = foundation::TsoapFuncs::Base64Latin1(message.Recipient);
  const std::string subject = foundation::TsoapFuncs::Base64Latin1(message.Subject);
  const std::string body = foundation::TsoapFuncs::Base64Latin1(message.Body);
  try {
    // The hash covers the four encoded texts joined in the order from, to, subject, body, so a
    // change to one of them or to their order changes it. It is Base64-encoded itself, unlike the
    // hash in DistributorMail.
    return CallService(
        foundation::DbInterfaceSoapService(), ServiceUrl(), kTimeoutMs, kTimeoutMs,
        db::sendMail{from, to, subject, body, FDistributorId,
                     platform::Base64Encode(foundation::HashWithSeed(from + to + subject + body))});
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace shell
