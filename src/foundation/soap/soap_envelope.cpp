/*
 * Builds the request envelope of an operation and checks the answer to it. The constructor works
 * inwards, from text to XML, envelope, body and the body's first element, and raises at the first
 * step that fails. The helpers above it match SOAP elements by namespace rather than by prefix,
 * since a server is free to choose its prefixes.
 */
#include "foundation/soap/soap_envelope.h"

#include <sstream>

#include "foundation/soap/soap_errors.h"
#include "foundation/soap/soap_reader.h"
#include "platform/cp1252.h"

namespace foundation {
namespace {

// The namespace URI of an element's name, through the declarations in scope.
std::string_view NamespaceOf(pugi::xml_node node) {
  const std::string_view name = node.name();
  const auto colon = name.find(':');
  const std::string attribute =
      colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  // The search goes outwards and stops at the nearest declaration, as XML scoping requires. For
  // "soap:Body" it looks for "xmlns:soap", first on the element itself, then on its ancestors.
  for (pugi::xml_node scope = node; scope; scope = scope.parent()) {
    if (const pugi::xml_attribute declaration = scope.attribute(attribute.c_str()))
      return declaration.value();
  }
  return {};
}

// A null node fails the type test, so callers may pass the result of a search that found nothing.
bool IsSoapElement(pugi::xml_node node, std::string_view localName) {
  return node.type() == pugi::node_element && TSoapReader::LocalName(node) == localName &&
         NamespaceOf(node) == kSoapEnvelopeNamespace;
}

// Skips text and comments between elements. A null parent has no children and gives a null node.
pugi::xml_node FirstElement(pugi::xml_node parent) {
  for (pugi::xml_node child : parent.children()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

[[noreturn]] void ThrowFault(pugi::xml_node fault) {
  const std::string code = TSoapReader::ChildByLocalName(fault, "faultcode").text().get();
  std::string text = TSoapReader::ChildByLocalName(fault, "faultstring").text().get();
  // A fault without text still needs a message: the code "soap:Server" gives "The server answered
  // with a SOAP fault soap:Server."
  if (text.empty()) text = "The server answered with a SOAP fault " + code + ".";
  throw ESoapFault(code, text);
}

}  // namespace

std::string TSoapEnvelope::BuildRequest(std::string_view ns, std::string_view operation,
                                        const std::function<void(pugi::xml_node)>& writeArguments) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node envelope = document.append_child("soap:Envelope");
  envelope.append_attribute("xmlns:soap") = std::string(kSoapEnvelopeNamespace).c_str();
  envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
  envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
  pugi::xml_node call =
      envelope.append_child("soap:Body").append_child(std::string(operation).c_str());
  // As a default namespace this also covers the argument elements written below without a prefix.
  call.append_attribute("xmlns") = std::string(ns).c_str();
  if (writeArguments) writeArguments(call);
  std::ostringstream out;
  // Raw format adds no indentation or line breaks, so equal calls give equal text, on which the
  // cache key depends.
  document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
  return out.str();
}

TSoapEnvelope::TSoapEnvelope(std::string_view answer, std::string_view operation) {
  const std::string what = "The answer to " + std::string(operation);
  if (answer.empty()) throw ESoapParseError(what + " is empty.");
  const std::string text =
      platform::IsValidUtf8(answer) ? std::string(answer) : platform::Cp1252ToUtf8(answer);
  // The encoding is fixed because the text is UTF-8 by now, whatever the answer's own declaration
  // says. load_buffer copies the bytes, so text may go out of scope.
  const pugi::xml_parse_result parsed =
      FDocument.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed)
    throw ESoapParseError(what + " is not well-formed XML: " + parsed.description() +
                          " at offset " + std::to_string(parsed.offset) + ".");
  const pugi::xml_node envelope = FDocument.document_element();
  if (!IsSoapElement(envelope, "Envelope"))
    throw ESoapParseError(what + " is not a SOAP 1.1 envelope.");
  pugi::xml_node body;
  for (pugi::xml_node child : envelope.children()) {
    if (IsSoapElement(child, "Body")) body = child;
  }
  // Without a Body this is null, and the check for the response element below raises.
  const pugi::xml_node first = FirstElement(body);
  // Tested before the response name, or a fault would be reported as a missing response element.
  if (IsSoapElement(first, "Fault")) ThrowFault(first);
  if (!first || TSoapReader::LocalName(first) != std::string(operation) + "Response")
    throw ESoapParseError(what + " holds no " + std::string(operation) + "Response element.");
  // Both handles point into FDocument and are valid only while this object lives. For the
  // operation "GetList" they are GetListResponse and its child GetListResult.
  FResponse = first;
  FResult = TSoapReader::ChildByLocalName(first, std::string(operation) + "Result");
}

}  // namespace foundation
