/*
 * Carries one SOAP call from request text to a checked envelope. CallText, like the typed Call of
 * the header, builds a request and hands it to Exchange, which fires the events around the HTTP
 * post. A transport failure may be replaced by a local answer, which then passes the same parsing
 * as a network one.
 */
#include "foundation/soap/http_rio.h"

#include "foundation/soap/soap_errors.h"

namespace foundation {

THTTPRIO::THTTPRIO(std::string targetNamespace) : FNamespace(std::move(targetNamespace)) {}

std::string THTTPRIO::CallText(std::string_view operation, const TSoapTextArgs& args) {
  const std::string request = TSoapEnvelope::BuildRequest(
      FNamespace, operation, [&args](pugi::xml_node call) { TSoapWriter::WriteArgs(call, args); });
  std::string answer;
  Exchange(operation, request, &answer);
  return answer;
}

std::unique_ptr<TSoapEnvelope> THTTPRIO::Exchange(std::string_view operation,
                                                  const std::string& request, std::string* answer) {
  if (OnBeforeExecute) OnBeforeExecute(operation, request);
  std::string response;
  long status = 200;
  std::string transportFailure;
  bool readTimeout = false;
  try {
    // The action is a plain concatenation: "urn:a/" and "Get" give "urn:a/Get", so any separator
    // must be part of the namespace.
    THTTPReqResp::TAnswer received = FWebNode.Execute(FNamespace + std::string(operation), request);
    status = received.Status;
    response = std::move(received.Body);
  } catch (const ESOAPHTTPException& transport) {
    // Only transport failures arrive here; faults and parse errors are raised after this block, so
    // they are not answered locally.
    if (!OnLocalRequest) throw;
    transportFailure = transport.what();
    readTimeout = dynamic_cast<const ESOAPReadTimeout*>(&transport) != nullptr;
    // A partial answer is dropped: the local answer replaces it whole.
    response.clear();
    try {
      OnLocalRequest(request, response);
    } catch (const std::exception& local) {
      // The caller tells a read time-out apart (it may wait longer next time).
      const std::string message = transportFailure + ":" + local.what();
      if (readTimeout) throw ESOAPReadTimeout(message);
      throw ESOAPHTTPException(message);
    }
    // Nothing stored for the request: the network's failure is the call's.
    if (response.empty()) {
      if (readTimeout) throw ESOAPReadTimeout(transportFailure);
      throw ESOAPHTTPException(transportFailure);
    }
  }
  std::unique_ptr<TSoapEnvelope> envelope;
  try {
    envelope = std::make_unique<TSoapEnvelope>(response, operation);
  } catch (const ESoapParseError& broken) {
    // A recorded transport failure means the broken text came from OnLocalRequest, so the message
    // names both causes.
    if (transportFailure.empty()) throw;
    throw ESoapParseError(transportFailure + ":" + broken.what());
  }
  // A 500 with a fault has already raised in the envelope's constructor. After a local answer
  // status is still 200, as Execute threw before the assignment.
  if (status == 500)
    throw ESoapParseError("The server at " + URL() +
                          " answered with HTTP status 500 without a SOAP fault.");
  // The envelope is already parsed, so a handler's change to response reaches the answer text but
  // not the envelope.
  if (OnAfterExecute) OnAfterExecute(operation, response);
  if (answer != nullptr) *answer = std::move(response);
  return envelope;
}

}  // namespace foundation
