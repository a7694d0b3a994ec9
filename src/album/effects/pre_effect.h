#pragma once

#include <memory>
#include <string>

#include "album/effects/effects_data.h"
#include "album/effects/integer.h"
#include "platform/bitmap32.h"

namespace album {

class TPreEffect;

// What creates a pre-effect of one class by its saved name.
struct TPreEffectClass {
  const char* Name;
  std::unique_ptr<TPreEffect> (*Create)();
};

// A step a photo frame runs on its source picture before cropping and resampling it, unlike the
// album effects, which work on the rendered bitmap. Some carry one integer parameter.
//
//   if (const TPreEffectClass* cls = PreEffectClassByName(name)) frame.AddPreEffect(cls->Create());
class TPreEffect : public IEffectsData {
 public:
  static constexpr const char* kClassName = "TPreEffect";

  TPreEffect() = default;
  virtual ~TPreEffect() = default;
  TPreEffect(const TPreEffect&) = delete;
  TPreEffect& operator=(const TPreEffect&) = delete;

  virtual const char* ClassName() const { return kClassName; }
  // Processes the bitmap in place.
  virtual void Apply(platform::TBitmap32& /*bitmap*/) {}
  virtual std::string GetName() const { return {}; }
  // A new pre-effect of the same class with its defaults.
  virtual std::unique_ptr<TPreEffect> NewInstance() const = 0;
  // Takes over the source's integer parameter when both have one.
  void Assign(const TPreEffect& source);

  // The integer parameter; nullptr for the classes without one.
  TInteger* Parameter() { return FParameter.get(); }
  const TInteger* Parameter() const { return FParameter.get(); }

  // IEffectsData
  TFXData* GetData() override { return FParameter.get(); }
  void SetData(const TFXData& data) override;
  bool IsMask() const override { return false; }
  // An engine effect is never a pre-effect: raises EAlbumError "Assertion failure".
  void AssignData(engine::TdtpEffect& source) override;

 protected:
  explicit TPreEffect(int32_t parameter) : FParameter(std::make_unique<TInteger>(parameter)) {}

 private:
  std::unique_ptr<TInteger> FParameter;
};

// The class of "TStretchHistogramEffect", "TBlurEffect", "TAutoContrastEffect" or
// "TEmbossEffect"; nullptr for any other name, for the caller to decide.
const TPreEffectClass* PreEffectClassByName(const std::string& className);

}  // namespace album
