#pragma once

namespace engine {
class TdtpEffect;
}

namespace album {

class TFXData;

// What every album effect, the drop shadow and the pre-effects answer: their parameters without
// knowing their class. The shape's effect list owns the effects; pointers to this interface
// never do.
class IEffectsData {
 public:
  // The parameter object; nullptr for an effect without parameters.
  virtual TFXData* GetData() = 0;
  // Takes over the given parameters.
  virtual void SetData(const TFXData& data) = 0;
  virtual bool IsMask() const = 0;
  // Copies the parameters of another album effect.
  virtual void AssignData(engine::TdtpEffect& source) = 0;

 protected:
  ~IEffectsData() = default;
};

// The interface of effect; raises EAlbumError when it has none.
IEffectsData& getIeffectsData(engine::TdtpEffect* effect);

}  // namespace album
