/*
 * Holds a request's arguments in two forms: raw values for validation and signing, decoded ones
 * for handlers and the journal. The constructor does not throw for bad arguments but records them;
 * Check reports them later, so a refused request can still be logged.
 */
#include "soap_call.h"

#include <set>

#include "request_signer.h"
#include "text_codec.h"

namespace labsim {
namespace {

SoapFault ClientFault(const std::string& message) {
  return SoapFault(SoapFault::Code::Client, message);
}

const std::string kEmpty;

}  // namespace

SoapCall::SoapCall(const OperationDef& operation, const SoapRequest& request)
    : operation_(&operation), request_(request) {
  for (const auto& [name, value] : request_.args) {
    // With a repeated name, emplace keeps the first value; Check finds the repeat in
    // request_.args.
    raw_.emplace(name, value);
    const ParamDef* param = Param(name);
    if (param == nullptr || param->coding == ArgCoding::Plain) {
      decoded_.emplace(name, value);
    } else if (const auto bytes = Base64Decode(value)) {
      decoded_.emplace(name, Latin1ToUtf8(*bytes));
    } else {
      // Keeps the undecodable text readable through Text and Logged until Check refuses it.
      decoded_.emplace(name, value);
      bad_base64_.push_back(name);
    }
  }
}

const ParamDef* SoapCall::Param(std::string_view name) const {
  for (const ParamDef& param : operation_->params) {
    if (param.name == name) return &param;
  }
  return nullptr;
}

// Throws at the first problem found; the signature comes last, after the arguments have proved
// well formed.
void SoapCall::Check(const RequestSigner& signer) const {
  if (!request_.foreign_args.empty()) {
    throw ClientFault("Element " + request_.foreign_args.front() + " is not in the namespace of " +
                      std::string(operation_->name));
  }
  std::set<std::string_view> seen;
  for (const auto& [name, value] : request_.args) {
    if (Param(name) == nullptr) {
      throw ClientFault(std::string(operation_->name) + " takes no argument " + name);
    }
    if (!seen.insert(name).second) throw ClientFault("Argument " + name + " was sent twice");
  }
  for (const ParamDef& param : operation_->params) {
    // Text may be absent or empty. Other kinds must have a value here, although ScalarText would
    // turn an empty one into a default.
    if (param.kind == ValueKind::Text) continue;
    const auto it = raw_.find(param.name);
    if (it == raw_.end() || it->second.empty()) {
      throw ClientFault("Missing argument " + std::string(param.name));
    }
    try {
      // Called only for its exception; the converted text is dropped.
      ScalarText(param.kind, it->second);
    } catch (const std::runtime_error& e) {
      throw ClientFault("Argument " + std::string(param.name) + ": " + e.what());
    }
  }
  if (!bad_base64_.empty()) throw ClientFault("Argument " + bad_base64_.front() + " is not Base64");
  CheckSignature(signer);
}

void SoapCall::CheckSignature(const RequestSigner& signer) const {
  if (operation_->signature == SignatureForm::None) return;
  std::string signed_text;
  // Joins in the order of signed_params, not the order sent, and uses raw values: a Base64
  // argument is signed in its encoded form. Absent arguments add nothing.
  for (std::string_view name : operation_->signed_params) {
    const auto it = raw_.find(name);
    if (it != raw_.end()) signed_text += it->second;
  }
  const auto sent = raw_.find(operation_->signature_param);
  std::string signature = sent == raw_.end() ? std::string() : sent->second;
  if (operation_->signature == SignatureForm::Base64) {
    // Bad Base64 becomes an empty signature, which cannot equal the 40 digits of Sign.
    signature = Base64Decode(signature).value_or(std::string());
  }
  if (signature != signer.Sign(signed_text)) throw ClientFault("Invalid signature");
}

const std::string& SoapCall::Text(std::string_view name) const {
  const auto it = decoded_.find(name);
  return it == decoded_.end() ? kEmpty : it->second;
}

// An argument not sent gives 0, because ScalarText maps empty text to "0".
int32_t SoapCall::Int(std::string_view name) const {
  return static_cast<int32_t>(std::stol(ScalarText(ValueKind::Int, Text(name))));
}

bool SoapCall::Bool(std::string_view name) const {
  return ScalarText(ValueKind::Bool, Text(name)) == "true";
}

std::vector<std::pair<std::string, std::string>> SoapCall::Logged() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [name, value] : request_.args) {
    const ParamDef* param = Param(name);
    out.emplace_back(name, param != nullptr && param->secret ? "***" : Text(name));
  }
  return out;
}

}  // namespace labsim
