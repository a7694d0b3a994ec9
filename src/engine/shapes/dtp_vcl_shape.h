#pragma once

#include <optional>

#include "engine/shapes/dtp_effect_shape.h"
#include "engine/shapes/vcl_control.h"

namespace engine {

// A button, edit box or group box placed on a page: kept as its class and plain properties,
// saved in the control's binary component form, and painted as a picture of the control at the
// shape's place (through the installed control painter), never as a live control.
class TdtpVclShape : public TdtpEffectShape {
 public:
  static constexpr const char* kClassName = "TdtpVclShape";

  const char* ClassName() const override { return kClassName; }

  const std::optional<TVclControl>& Control() const { return FControl; }
  // A control of another class than the three hosted ones leaves the shape without one.
  void SetControl(std::optional<TVclControl> control);

  void PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

 private:
  std::optional<TVclControl> FControl;
};

}  // namespace engine
