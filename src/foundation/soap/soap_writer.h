#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/soap/soap_value.h"

namespace foundation {

// Writes remotable values as child elements of one node (document/literal: the elements take
// the default namespace in scope).
class TSoapWriter {
 public:
  explicit TSoapWriter(pugi::xml_node parent) : FParent(parent) {}

  void operator()(const char* name, int32_t value);
  void operator()(const char* name, int64_t value);
  void operator()(const char* name, int16_t value);
  void operator()(const char* name, bool value);
  void operator()(const char* name, const TSoapDecimal& value);
  void operator()(const char* name, const std::optional<std::string>& value);
  void operator()(const char* name, const std::optional<TSoapBytes>& value);

  template <SoapObject T>
  void operator()(const char* name, const std::optional<T>& value) {
    if (value) WriteObject(FParent.append_child(name), *value);
  }

  template <class T>
  void operator()(const char* name, const TSoapArray<T>& value) {
    if (!value) return;
    TSoapWriter items(FParent.append_child(name));
    const std::string item(SoapItemName<T>());
    for (const T& element : *value) items(item.c_str(), Wrap(element));
  }

  // Every field of an object as children of `node`.
  template <SoapObject T>
  static void WriteObject(pugi::xml_node node, const T& object) {
    TSoapWriter writer(node);
    T::Fields(object, writer);
  }

  static void WriteArgs(pugi::xml_node node, const TSoapTextArgs& args);

 private:
  // Array items are present by being in the array.
  template <class T>
  static std::optional<T> Wrap(const T& element) {
    return element;
  }
  static int32_t Wrap(int32_t element) { return element; }

  pugi::xml_node FParent;
};

}  // namespace foundation
