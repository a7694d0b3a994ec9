#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "soap_schema.h"

namespace labsim {

// Fills the <opResult> element of an answer. An operation that writes nothing answers nil:
// the result element is left out.
class ResultWriter {
 public:
  ResultWriter(pugi::xml_node response, std::string_view operation);

  void Object(std::string_view type, pugi::xml_node record, const FieldAliases& aliases = {});
  void Array(std::string_view item_type, const std::vector<pugi::xml_node>& records);
  // Int, Bool, Text or Bytes (raw bytes, sent as base64Binary).
  void Scalar(ValueKind kind, std::string_view value);

 private:
  pugi::xml_node Result();

  pugi::xml_node response_;
  std::string element_;
};

}  // namespace labsim
