#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace labsim {

// Kinds of values the lab's remotable types are made of.
enum class ValueKind { Text, Int, Int16, Int64, Bool, Decimal, Bytes, Array };

struct FieldDef {
  std::string_view name;  // element name on the wire
  ValueKind kind;
  std::string_view item = {};  // Array: item type, a class or "string" / "int"
};

struct TypeDef {
  std::string_view name;
  std::vector<FieldDef> fields;  // declaration order, which is the order on the wire
};

// Field name -> name of the record's element that holds its value, where they differ.
using FieldAliases = std::map<std::string_view, std::string_view>;

// The remotable type of that name; LookupType gives nullptr and FindType throws for an unknown one.
const TypeDef* LookupType(std::string_view name);
const TypeDef& FindType(std::string_view name);

// Writes one scalar of a kind as its element text. Data text is checked: a value that is not of
// the kind throws. An empty text gives the kind's default ("0", "false"; text stays empty).
std::string ScalarText(ValueKind kind, std::string_view data);

// Writes `record` (an element whose children are named after the fields) as an object of the
// type into `out`: texts and arrays only when the record has them, every other field always.
void WriteObject(pugi::xml_node out, const TypeDef& type, pugi::xml_node record,
                 const FieldAliases& aliases = {});

// Writes the records as array items named after the item type.
void WriteArray(pugi::xml_node out, std::string_view item_type,
                const std::vector<pugi::xml_node>& records);

}  // namespace labsim
