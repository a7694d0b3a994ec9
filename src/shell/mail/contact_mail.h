#pragma once

#include <string>
#include <vector>

namespace shell {

// What the mail window collects.
struct TMailFields {
  std::string Name, Phone, Mail, Comment;
};

// One message for the catalogue service to send on the server side.
struct TMailMessage {
  std::string Sender, Recipient, Subject, Body;
};

// The start page's two mailboxes: the distributor's contact address and the suggestion address
// of "style.txt". The catalogue service sends the mail ("sendMail"), so the program holds no
// mail account.
class TContactMail {
 public:
  // scheme: the installation's, "https://" or "http://".
  TContactMail(std::string scheme, std::vector<std::string> servers, std::string servicePath,
               std::string distributorId, std::string suggestionMail, std::string applicationName);

  // To the distributor: subject "Buzón de contacto " + application name; the body is the
  // comment, a blank line, the name and the phone.
  TMailMessage Contact(const TMailFields& fields, const std::string& recipient) const;
  // To the suggestion address, likewise with "Buzón de sugerencias ".
  TMailMessage Suggestion(const TMailFields& fields) const;

  // The distributor's contact address ("getDistribData"); empty when it has none or the
  // service cannot be asked.
  std::string DistributorMail() const;

  // True when the service took the message. Without a sender it goes from the suggestion
  // address with a note that it cannot be answered.
  bool SendContactMail(TMailMessage message) const;

  // scheme + first server + the service path; without a server the scheme and the path only.
  std::string ServiceUrl() const;

  static constexpr int kTimeoutMs = 5000;
  static constexpr const char* kNoSenderNote =
      "ESTE MENSAJE NO SE PUEDE RESPONDER AL NO TENER REMITENTE";

 private:
  static std::string Body(const TMailFields& fields);

  std::string FScheme;
  std::vector<std::string> FServers;
  std::string FServicePath;
  std::string FDistributorId;
  std::string FSuggestionMail;
  std::string FApplicationName;
};

}  // namespace shell
