#pragma once

#include <string>

#include "album/effects/fx_data_of.h"
#include "album/effects/red_eye_effect.h"

namespace album {

// The red-eye regions of a photo. RedEyeStr reads as their text; writing such a text appends
// its regions (an album being read starts from none).
class TRedEyeData : public TFXDataOf<TRedEyeData> {
 public:
  // The parameter's saved name.
  static constexpr const char* kRegionsName = "RedEyeStr";

  TRedEyeData() = default;

  const std::vector<std::string>& Names() const override;
  std::string RedEyeStr() const { return RedEyeListText(FRegions); }
  void SetRedEyeStr(const std::string& value) { ParseRedEyeList(value, FRegions); }
  TRedEyeList& Regions() { return FRegions; }
  const TRedEyeList& Regions() const { return FRegions; }

  // The regions exactly, not through their rounded text.
  void Assign(const TFXData& source) override;
  bool Equals(const TFXData& other) const override;

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  TRedEyeList FRegions;
};

}  // namespace album
