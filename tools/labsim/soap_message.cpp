/*
 * Translates between SOAP 1.1 XML and the program's own structures. ParseSoapRequest checks the
 * envelope and flattens the operation element into names and texts, throwing a Client fault if the
 * structure is wrong. SoapAnswer and FaultEnvelope build their replies on the same envelope
 * skeleton and serialise it the same way.
 */
#include "soap_message.h"

#include <sstream>

namespace labsim {
namespace {

// Strips the prefix, which the sender may choose freely: "soap:Body" and "s:Body" both give
// "Body".
std::string_view LocalName(pugi::xml_node node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Namespace URI of an element's name, resolved through the declarations in scope.
std::string NamespaceOf(pugi::xml_node node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  const std::string attribute =
      colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  // Walks from the element outwards, so the innermost declaration wins, as XML namespaces require.
  for (pugi::xml_node scope = node; scope; scope = scope.parent()) {
    if (const pugi::xml_attribute decl = scope.attribute(attribute.c_str())) return decl.value();
  }
  return {};
}

// Skips comments and text between elements; a null parent has no children and gives a null node.
pugi::xml_node FirstElement(pugi::xml_node parent) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

bool IsNil(pugi::xml_node node) {
  for (pugi::xml_attribute attr : node.attributes()) {
    const std::string_view name = attr.name();
    // Accepts the attribute with whatever prefix, but only the value "true" counts.
    if ((name == "nil" || name.ends_with(":nil")) && std::string_view(attr.value()) == "true") {
      return true;
    }
  }
  return false;
}

SoapFault ClientFault(const std::string& message) {
  return SoapFault(SoapFault::Code::Client, message);
}

std::string Serialise(const pugi::xml_document& doc) {
  std::ostringstream out;
  // Raw format adds no indentation or line breaks.
  doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

// Returns the empty Body for the caller to fill. The node is a handle into doc and is valid only
// while doc lives.
pugi::xml_node AppendEnvelopeBody(pugi::xml_document& doc) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "utf-8";
  pugi::xml_node envelope = doc.append_child("soap:Envelope");
  // pugixml takes a null-terminated string here, so the view is copied into a std::string first.
  envelope.append_attribute("xmlns:soap") = std::string(kSoapEnvelopeNs).c_str();
  envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  return envelope.append_child("soap:Body");
}

}  // namespace

SoapRequest ParseSoapRequest(std::string_view body) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(body.data(), body.size());
  if (!parsed) throw ClientFault(std::string("Malformed request XML: ") + parsed.description());
  const pugi::xml_node envelope = doc.document_element();
  if (LocalName(envelope) != "Envelope" || NamespaceOf(envelope) != kSoapEnvelopeNs) {
    throw ClientFault("The request is not a SOAP 1.1 envelope");
  }
  pugi::xml_node body_node;
  for (pugi::xml_node child : envelope.children()) {
    if (child.type() == pugi::node_element && LocalName(child) == "Body" &&
        NamespaceOf(child) == kSoapEnvelopeNs) {
      // Without a break, the last matching Body is the one used.
      body_node = child;
    }
  }
  // A missing Body leaves body_node null, so it ends in the same fault as an empty Body.
  const pugi::xml_node operation = FirstElement(body_node);
  if (!operation) throw ClientFault("The request has no operation element");

  SoapRequest request;
  request.ns = NamespaceOf(operation);
  request.operation = std::string(LocalName(operation));
  for (pugi::xml_node arg : operation.children()) {
    if (arg.type() != pugi::node_element) continue;
    // Foreign elements are collected rather than refused here; SoapCall::Check turns them into a
    // fault.
    if (NamespaceOf(arg) != request.ns) {
      request.foreign_args.emplace_back(LocalName(arg));
    } else if (!IsNil(arg)) {
      request.args.emplace_back(std::string(LocalName(arg)), arg.text().get());
    }
  }
  return request;
}

SoapAnswer::SoapAnswer(std::string_view ns, std::string_view operation) {
  pugi::xml_node body = AppendEnvelopeBody(doc_);
  response_ = body.append_child((std::string(operation) + "Response").c_str());
  // As a default namespace this also covers the unprefixed result elements added below the
  // response.
  response_.append_attribute("xmlns") = std::string(ns).c_str();
}

std::string SoapAnswer::Text() const { return Serialise(doc_); }

std::string FaultEnvelope(SoapFault::Code code, std::string_view message) {
  pugi::xml_document doc;
  pugi::xml_node fault = AppendEnvelopeBody(doc).append_child("soap:Fault");
  // Any code other than Client is sent as soap:Server.
  fault.append_child("faultcode").text() =
      code == SoapFault::Code::Client ? "soap:Client" : "soap:Server";
  fault.append_child("faultstring").text() = std::string(message).c_str();
  fault.append_child("detail");
  return Serialise(doc);
}

}  // namespace labsim
