#pragma once

#include <pugixml.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace labsim {

inline constexpr std::string_view kSoapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";

// A request the lab refuses; answered as a SOAP 1.1 fault.
class SoapFault : public std::runtime_error {
 public:
  enum class Code { Client, Server };
  SoapFault(Code code, const std::string& message) : std::runtime_error(message), code_(code) {}
  Code code() const { return code_; }

 private:
  Code code_;
};

// The operation element of a document/literal request body and its argument elements.
struct SoapRequest {
  std::string ns;
  std::string operation;
  // Local name and text of each argument element, in the order sent; a nil element is left out.
  std::vector<std::pair<std::string, std::string>> args;
  // Local names of argument elements outside the operation's namespace.
  std::vector<std::string> foreign_args;
};

// Throws SoapFault (Client) for a body that is not a SOAP 1.1 envelope with one operation.
SoapRequest ParseSoapRequest(std::string_view body);

// The answer envelope of one operation: <opResponse xmlns="ns"> inside the body.
class SoapAnswer {
 public:
  SoapAnswer(std::string_view ns, std::string_view operation);
  pugi::xml_node Response() const { return response_; }
  std::string Text() const;

 private:
  pugi::xml_document doc_;
  pugi::xml_node response_;
};

std::string FaultEnvelope(SoapFault::Code code, std::string_view message);

}  // namespace labsim
