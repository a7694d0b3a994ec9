#pragma once

#include <string>

#include "persist/persist_values.h"

namespace persist {

// The album effect and pre-effect classes the pump resolves stored class names to (the effects
// through the album effect registry), and the effect facts it needs (the shadow's display name,
// the placeholder photo).
class TEffectClassLookup {
 public:
  static constexpr const char* kShadowDisplayName = "Shadow";
  static constexpr const char* kVirtualImageClass = "TVirtualImage";
  static constexpr const char* kMaskShapeClass = "TMskForma";
  static constexpr const char* kPlaceholderImageName = "VOIDIMA.PNG";

  // The effect class of that exact name; raises EPersistError for any other name.
  static const TEffectClass& EffectClassByName(const std::string& name);
  // The pre-effect class of that exact name, or null.
  static const TEffectClass* PreEffectClassByName(const std::string& name);

  // The picture of empty photo frames, process-wide.
  static std::string GetDefVoidImaPath();
  static void SetDefVoidImaPath(const std::string& path);
};

}  // namespace persist
