#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "soap_message.h"
#include "soap_operation.h"

namespace labsim {

class RequestSigner;

// One request matched to its operation: the arguments as sent and decoded (Base64 arguments
// become UTF-8 text of their Latin-1 bytes).
class SoapCall {
 public:
  SoapCall(const OperationDef& operation, const SoapRequest& request);

  // Throws SoapFault (Client) for an argument the operation does not take, a missing or
  // malformed number or Boolean, bad Base64, or a wrong signature.
  void Check(const RequestSigner& signer) const;

  const OperationDef& Operation() const { return *operation_; }
  // Decoded value; empty when the argument was not sent.
  const std::string& Text(std::string_view name) const;
  int32_t Int(std::string_view name) const;
  bool Bool(std::string_view name) const;

  // Decoded arguments in the order sent, secrets masked, for the journal.
  std::vector<std::pair<std::string, std::string>> Logged() const;

 private:
  const ParamDef* Param(std::string_view name) const;
  void CheckSignature(const RequestSigner& signer) const;

  const OperationDef* operation_;
  SoapRequest request_;
  std::map<std::string, std::string, std::less<>> raw_;
  std::map<std::string, std::string, std::less<>> decoded_;
  std::vector<std::string> bad_base64_;
};

}  // namespace labsim
