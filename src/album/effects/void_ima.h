#pragma once

#include <string>

#include "album/effects/msk_marc.h"

namespace album {

// Blends the placeholder picture over an empty frame.
class TVoidIma : public TMskMarc {
 public:
  static constexpr const char* kClassName = "TVoidIma";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Void"; }

  // The program's placeholder: "../recursos/udocument/voidima.png" beside the program, until a
  // part of the program sets its own; the generic path stays the program's.
  static std::string GetDefVoidImaPath();
  static std::string GetDefGenericVoidImaPath();
  // Takes the path and reads its PNG into the shared placeholder picture.
  static void SetDefVoidImaPath(const std::string& path);

 protected:
  // The shared placeholder picture.
  const platform::TBitmap32* Overlay() const override;
};

}  // namespace album
