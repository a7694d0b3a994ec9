#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "soap_schema.h"

namespace labsim {

class LabData;
class ResultWriter;
class SoapCall;

enum class ArgCoding { Plain, Base64 };
enum class SignatureForm { None, Hex, Base64 };

struct ParamDef {
  std::string_view name;
  ValueKind kind = ValueKind::Text;
  ArgCoding coding = ArgCoding::Plain;
  bool secret = false;  // masked in the journal
};

using OperationHandler = std::function<void(const SoapCall&, LabData&, ResultWriter&)>;

struct OperationDef {
  std::string_view name;
  std::vector<ParamDef> params;
  SignatureForm signature = SignatureForm::None;
  // The arguments whose values, as sent and joined without separators, are signed.
  std::vector<std::string_view> signed_params;
  OperationHandler handler;
  std::string_view signature_param = "signature";
};

struct ServiceDef {
  std::string_view name;  // service interface, e.g. "dbinterfaceSoap"
  std::string_view path;  // endpoint path on the server
  std::string_view ns;    // target namespace; SOAPAction = ns + operation
  std::vector<OperationDef> operations;

  const OperationDef* Find(std::string_view operation) const;
};

}  // namespace labsim
