#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/soap/http_req_resp.h"
#include "foundation/soap/soap_envelope.h"
#include "foundation/soap/soap_reader.h"
#include "foundation/soap/soap_value.h"
#include "foundation/soap/soap_writer.h"

namespace foundation {

// SOAP 1.1 document/literal client of one service: builds the request of an operation, posts
// it to the URL with SOAPAction = namespace + operation, and reads the answer into the result.
//
// One call runs: OnBeforeExecute (operation, request); the HTTP exchange; when the transport
// fails, OnLocalRequest (request, response) may answer instead, and when it raises, the call
// fails with the transport's message, ":" and its message, and when it has no answer, with the
// transport's failure as it came; the answer is parsed (SOAP faults
// and malformed answers raise); OnAfterExecute (operation, response) sees a good answer only,
// so a fault or a broken answer never reaches the response cache; the result is read.
class THTTPRIO {
 public:
  using TBeforeExecuteEvent =
      std::function<void(std::string_view methodName, const std::string& soapRequest)>;
  using TAfterExecuteEvent =
      std::function<void(std::string_view methodName, std::string& soapResponse)>;
  using TOnLocalRequest = std::function<void(const std::string& req, std::string& resp)>;

  explicit THTTPRIO(std::string targetNamespace);
  virtual ~THTTPRIO() = default;
  THTTPRIO(const THTTPRIO&) = delete;
  THTTPRIO& operator=(const THTTPRIO&) = delete;

  const std::string& Namespace() const { return FNamespace; }
  THTTPReqResp& HTTPWebNode() { return FWebNode; }
  const std::string& URL() const { return FWebNode.URL(); }
  void SetURL(std::string url) { FWebNode.SetURL(std::move(url)); }

  TBeforeExecuteEvent OnBeforeExecute;
  TAfterExecuteEvent OnAfterExecute;
  TOnLocalRequest OnLocalRequest;

  // A typed call: the arguments are a remotable struct named after the operation (its fields
  // are the operation's parameters in order); the result is read from <operationResult>
  // (an object, an array, a scalar, or std::optional of one; absent leaves it default).
  template <class TResult, SoapObject TArgs>
  TResult Call(const TArgs& args) {
    const std::string request = TSoapEnvelope::BuildRequest(
        FNamespace, TArgs::SoapName,
        [&args](pugi::xml_node call) { TSoapWriter::WriteObject(call, args); });
    const std::unique_ptr<TSoapEnvelope> answer = Exchange(TArgs::SoapName, request);
    TResult result{};
    const pugi::xml_node node = answer->Result();
    if (!node || TSoapReader::IsNil(node)) return result;
    if constexpr (IsSoapOptional<TResult>) {
      TSoapReader::ReadValue(node, result.emplace());
    } else {
      TSoapReader::ReadValue(node, result);
    }
    return result;
  }

  // A call assembled at run time from text arguments; returns the answer as received (after
  // the same checks as a typed call).
  std::string CallText(std::string_view operation, const TSoapTextArgs& args);

  // Steps of one call from the request to the parsed answer; `answer` receives the bytes.
  std::unique_ptr<TSoapEnvelope> Exchange(std::string_view operation, const std::string& request,
                                          std::string* answer = nullptr);

 private:
  std::string FNamespace;
  THTTPReqResp FWebNode;
};

}  // namespace foundation
