#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "album/effects/fx_property.h"

namespace album {

// The parameters of an album effect. Albums store them as name/value pairs under the class's
// saved names; each name reaches a published parameter without regard to case.
//
//   for (const std::string& name : data.Names()) writer(name, data.GetProperty(name));
//   data.SetProperty("sat", "300");
class TFXData {
 public:
  virtual ~TFXData() = default;
  TFXData(const TFXData&) = delete;
  TFXData& operator=(const TFXData&) = delete;

  // The names the parameters are saved under, in the order they are written.
  virtual const std::vector<std::string>& Names() const = 0;
  // Raise EFXDataError for a name the class does not publish, and platform::EConvertError for a
  // value of the wrong kind (nothing changes then).
  std::string GetProperty(std::string_view name) const;
  void SetProperty(std::string_view name, const std::string& value);

  // A new object of the same class with its defaults and without an owner.
  virtual std::unique_ptr<TFXData> NewInstance() const = 0;
  // NewInstance, then Assign from this.
  std::unique_ptr<TFXData> Clone() const;
  // Takes over the values of a source of this class or a descendant; ignores any other.
  virtual void Assign(const TFXData& source);
  // Of exactly the same class with the same values.
  virtual bool Equals(const TFXData& other) const;

 protected:
  TFXData() = default;
  virtual const std::vector<TFXProperty>& Properties() const = 0;
  // Whether source is of this class or a descendant.
  virtual bool Accepts(const TFXData& source) const = 0;

 private:
  const TFXProperty& Property(std::string_view name) const;
};

}  // namespace album
