/*
 * Writes an operation's answer under one result element, named by adding "Result" to the
 * operation.
 */
#include "result_writer.h"

namespace labsim {

ResultWriter::ResultWriter(pugi::xml_node response, std::string_view operation)
    : response_(response), element_(std::string(operation) + "Result") {}

// Creates the element at the first write and reuses it afterwards.
pugi::xml_node ResultWriter::Result() {
  pugi::xml_node result = response_.child(element_.c_str());
  return result ? result : response_.append_child(element_.c_str());
}

void ResultWriter::Object(std::string_view type, pugi::xml_node record,
                          const FieldAliases& aliases) {
  WriteObject(Result(), FindType(type), record, aliases);
}

// An empty list still creates the result element, unlike an operation that writes nothing.
void ResultWriter::Array(std::string_view item_type, const std::vector<pugi::xml_node>& records) {
  WriteArray(Result(), item_type, records);
}

void ResultWriter::Scalar(ValueKind kind, std::string_view value) {
  Result().text() = ScalarText(kind, value).c_str();
}

}  // namespace labsim
