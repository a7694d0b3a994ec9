#pragma once

#include <pugixml.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace foundation {

inline constexpr std::string_view kSoapEnvelopeNamespace =
    "http://schemas.xmlsoap.org/soap/envelope/";

// A SOAP 1.1 document/literal message: the request envelope of one operation, and the parsed
// answer to it.
class TSoapEnvelope {
 public:
  // <soap:Envelope><soap:Body><operation xmlns="ns">arguments</operation></soap:Body>, UTF-8.
  static std::string BuildRequest(std::string_view ns, std::string_view operation,
                                  const std::function<void(pugi::xml_node)>& writeArguments);

  // Parses the answer of `operation`. Raises ESoapFault for a SOAP fault and ESoapParseError for
  // anything that is not a response envelope of the operation (an empty answer included). Bytes
  // that are not valid UTF-8 are read as Windows-1252.
  TSoapEnvelope(std::string_view answer, std::string_view operation);

  // <operationResponse>, and its <operationResult> (null when the answer holds none).
  pugi::xml_node Response() const { return FResponse; }
  pugi::xml_node Result() const { return FResult; }

 private:
  pugi::xml_document FDocument;
  pugi::xml_node FResponse;
  pugi::xml_node FResult;
};

}  // namespace foundation
