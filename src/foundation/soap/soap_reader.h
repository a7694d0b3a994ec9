#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/soap/soap_value.h"

namespace foundation {

// Reads remotable values from the child elements of one node, matched by local name. A missing
// text, byte array, object or array stays unassigned; a missing number or Boolean keeps its
// default. A value that is not of its type raises ESoapParseError naming the element.
class TSoapReader {
 public:
  explicit TSoapReader(pugi::xml_node parent) : FParent(parent), FCursor(parent.first_child()) {}

  template <class T>
  void operator()(const char* name, T& value) const {
    const pugi::xml_node node = Find(name);
    if (!node || IsNil(node)) return;
    if constexpr (IsSoapOptional<T>) {
      ReadValue(node, value.emplace());
    } else {
      ReadValue(node, value);
    }
  }

  // One value from the element that holds it: an object from its children, an array from its
  // items, a scalar from its text.
  template <SoapObject T>
  static void ReadValue(pugi::xml_node node, T& object) {
    const TSoapReader reader(node);
    T::Fields(object, reader);
  }
  template <class T>
  static void ReadValue(pugi::xml_node node, std::vector<T>& items) {
    for (pugi::xml_node item : node.children()) {
      if (item.type() != pugi::node_element) continue;
      ReadValue(item, items.emplace_back());
    }
  }
  static void ReadValue(pugi::xml_node node, int32_t& value);
  static void ReadValue(pugi::xml_node node, int64_t& value);
  static void ReadValue(pugi::xml_node node, int16_t& value);
  static void ReadValue(pugi::xml_node node, bool& value);
  static void ReadValue(pugi::xml_node node, TSoapDecimal& value);
  static void ReadValue(pugi::xml_node node, std::string& value);
  static void ReadValue(pugi::xml_node node, TSoapBytes& value);

  // The first child element of that local name (any prefix).
  static pugi::xml_node ChildByLocalName(pugi::xml_node parent, std::string_view name);
  static std::string_view LocalName(pugi::xml_node node);
  static bool IsNil(pugi::xml_node node);

 private:
  // ChildByLocalName(FParent, name), in constant time while the fields come in the order they
  // are read: as long as every element before the cursor was the match of an earlier (so
  // differently named) field, the element at the cursor is the first of its name.
  pugi::xml_node Find(std::string_view name) const;

  pugi::xml_node FParent;
  mutable pugi::xml_node FCursor;
  mutable bool FInOrder = true;
};

}  // namespace foundation
