#pragma once

#include <string>

#include "album/effects/effect.h"

namespace album {

// The base of the mask family: effects that cut or cover the picture.
class Tmascara : public TEffect {
 public:
  static constexpr const char* kClassName = "Tmascara";

  const char* ClassName() const override { return kClassName; }
  bool IsMask() const override { return true; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return Active(); }
  void SetMaskFile(const std::string& name) override { FMaskFile = name; }
  const std::string& MaskFile() const { return FMaskFile; }

 private:
  std::string FMaskFile;
};

}  // namespace album
