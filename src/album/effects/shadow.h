#pragma once

#include <memory>

#include "album/effects/effects_data.h"
#include "album/effects/shadow_data.h"
#include "engine/effects/dtp_shadow_effect.h"

namespace album {

// The album's drop shadow: the engine's shadow, with its values as album parameters. It is not
// a TEffect; it answers the effects interface itself.
class TShadow : public engine::TdtpShadowEffect, public IEffectsData {
 public:
  static constexpr const char* kClassName = "TShadow";

  TShadow() : FData(std::make_unique<TShadowData>(this)) {}
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Shadow"; }
  // None for an empty photo frame (which a transparent rendering erases), the text shadow for
  // texts, the engine's shadow for every other shape.
  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) override;
  // The shadow of a text: the bitmap's alpha as a mask, shifted by the offsets and blurred with
  // the radius (millimetres at the paint scale) in two passes, coloured, with the text on top.
  void PaintTextShadow(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) const;
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const { return Enabled(); }

  // IEffectsData
  TShadowData* GetData() override { return FData.get(); }
  // Sets the five values on the shadow through the parameters' view.
  void SetData(const TFXData& data) override { FData->Assign(data); }
  bool IsMask() const override { return false; }
  // Raises EAlbumError "Assertion failure" for a source that is not a TShadow.
  void AssignData(engine::TdtpEffect& source) override;

 private:
  std::unique_ptr<TShadowData> FData;
};

// The shadow is enabled and its shape is not an empty photo frame.
bool ShadowOperates(const TShadow& shadow);

}  // namespace album
