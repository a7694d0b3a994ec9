#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "album/effects/fx_value_text.h"

namespace album {

class TFXData;

// One published parameter of a parameter class: its name and how its value reads and writes as
// text. Assign takes over the copied ones, in table order.
struct TFXProperty {
  std::string Name;
  std::function<std::string(const TFXData&)> Get;
  std::function<void(TFXData&, const std::string&)> Set;
  bool Copied = true;
};

// A table entry over a getter and a setter of the parameter class D.
template <class D, typename G, typename S>
TFXProperty FXProperty(std::string name, G (D::*get)() const, void (D::*set)(S),
                       bool copied = true) {
  using TValue = std::remove_cvref_t<S>;
  return {std::move(name),
          [get](const TFXData& data) {
            return FXValueText(static_cast<TValue>((static_cast<const D&>(data).*get)()));
          },
          [set](TFXData& data, const std::string& text) {
            (static_cast<D&>(data).*set)(ParseFXValue<TValue>(text));
          },
          copied};
}

}  // namespace album
