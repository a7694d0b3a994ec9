#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace foundation {

// Values of the lab's remotable types. A remotable class is a struct with
//   static constexpr const char* SoapName = "albumData";
//   template <class Self, class V> static void Fields(Self& self, V& v) {
//     v("errorCode", self.errorCode); v("errorString", self.errorString); ...
//   }
// listing its properties in declaration order under their element names; the same table
// serves writing (TSoapWriter) and reading (TSoapReader). Texts, byte arrays and arrays are
// std::optional: written only when assigned, present when read. Integers, Booleans and decimals
// are plain members and always written. An operation's request is such a struct too, named
// after the operation, with its parameters as fields (THTTPRIO::Call).

// An XML Schema decimal, kept as its text.
struct TSoapDecimal {
  std::string Value = "0";
  bool operator==(const TSoapDecimal&) const = default;
};

// A byte array, exchanged as xsd:base64Binary.
struct TSoapBytes {
  std::string Data;
  bool operator==(const TSoapBytes&) const = default;
};

template <class T>
using TSoapArray = std::optional<std::vector<T>>;

template <class T>
inline constexpr bool IsSoapOptional = false;
template <class T>
inline constexpr bool IsSoapOptional<std::optional<T>> = true;

template <class T>
concept SoapObject = requires {
  T::SoapName;
};

// The element name of an array item: the item type's name, "string" or "int".
template <class T>
constexpr std::string_view SoapItemName() {
  if constexpr (std::is_same_v<T, std::string>) {
    return "string";
  } else if constexpr (std::is_same_v<T, int32_t>) {
    return "int";
  } else {
    return T::SoapName;
  }
}

// Argument lists given as texts (name, value), for calls assembled at run time.
using TSoapTextArgs = std::vector<std::pair<std::string, std::string>>;

}  // namespace foundation
