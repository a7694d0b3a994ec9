#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/soap/soap_value.h"

// Remotable types and operation requests generated from one table per service.
//
// A table row is a struct name and its properties as a sequence of groups
//   (type, member) or (type, member, "element")
// the element name defaulting to the member's own name. From a row, PB_SOAP_RECORD makes the
// remotable struct (SoapName and the Fields list of soap_value.h), PB_SOAP_OPERATION the request
// of an operation, carrying the operation's result type as Result.

namespace foundation {

// Property types of the tables: texts and byte arrays are optional (written only when assigned).
using TSoapText = std::optional<std::string>;
using TSoapBase64 = std::optional<TSoapBytes>;

// The result of an operation that answers nothing.
struct TSoapNothing {
  static constexpr const char* SoapName = "nothing";
  template <class Self, class V>
  static void Fields(Self&, V&) {}
  bool operator==(const TSoapNothing&) const = default;
};

}  // namespace foundation

#define PB_SOAP_CAT_(a, b) a##b
#define PB_SOAP_CAT(a, b) PB_SOAP_CAT_(a, b)
#define PB_SOAP_FIRST(first, ...) first
#define PB_SOAP_ELEMENT(member, ...) PB_SOAP_FIRST(__VA_ARGS__ __VA_OPT__(, ) #member)

#define PB_SOAP_DECLARE(type, member, ...) type member{};
#define PB_SOAP_VISIT(type, member, ...) v(PB_SOAP_ELEMENT(member, __VA_ARGS__), self.member);

// Each group of a sequence in turn; the two names alternate so that the expansion never
// re-enters the macro it came from, and the last one pastes to an empty _END.
#define PB_SOAP_DECLARE_ALL(seq) PB_SOAP_CAT(PB_SOAP_DECLARE_A seq, _END)
#define PB_SOAP_DECLARE_A(...) PB_SOAP_DECLARE(__VA_ARGS__) PB_SOAP_DECLARE_B
#define PB_SOAP_DECLARE_B(...) PB_SOAP_DECLARE(__VA_ARGS__) PB_SOAP_DECLARE_A
#define PB_SOAP_DECLARE_A_END
#define PB_SOAP_DECLARE_B_END

#define PB_SOAP_VISIT_ALL(seq) PB_SOAP_CAT(PB_SOAP_VISIT_A seq, _END)
#define PB_SOAP_VISIT_A(...) PB_SOAP_VISIT(__VA_ARGS__) PB_SOAP_VISIT_B
#define PB_SOAP_VISIT_B(...) PB_SOAP_VISIT(__VA_ARGS__) PB_SOAP_VISIT_A
#define PB_SOAP_VISIT_A_END
#define PB_SOAP_VISIT_B_END

#define PB_SOAP_STRUCT(Name, extra, fields)                                  \
  struct Name {                                                              \
    static constexpr const char* SoapName = #Name;                           \
    extra PB_SOAP_DECLARE_ALL(fields) template <class Self, class V>         \
    static void Fields([[maybe_unused]] Self& self, [[maybe_unused]] V& v) { \
      PB_SOAP_VISIT_ALL(fields)                                              \
    }                                                                        \
    bool operator==(const Name&) const = default;                            \
  };

#define PB_SOAP_RECORD(Name, fields) PB_SOAP_STRUCT(Name, , fields)
#define PB_SOAP_OPERATION(Name, ResultType, fields) \
  PB_SOAP_STRUCT(Name, using Result = ResultType;, fields)
