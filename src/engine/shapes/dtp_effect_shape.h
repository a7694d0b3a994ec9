#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/effects/dtp_effect.h"
#include "engine/shapes/dtp_shape.h"

namespace engine {

struct TEffectClassHolder;

// A shape with an ordered list of effects that post-process its render buffer. A shape with an
// enabled effect always renders through its buffer; the effects run there in list order, before
// mirroring and flipping.
class TdtpEffectShape : public TdtpShape {
 public:
  static constexpr const char* kClassName = "TdtpEffectShape";
  using TEffectList = std::vector<std::unique_ptr<TdtpEffect>>;

  TdtpEffectShape() = default;
  ~TdtpEffectShape() override;
  const char* ClassName() const override { return kClassName; }

  // Records kind 3 (insert), 4 (delete: keeps the effect string and drops the effect's "TMP"
  // archive streams whatever the undo state) or 5 (property) for the effect at index.
  virtual void StoreEffectUndo(uint8_t kind, TdtpEffect* effect, const std::string& name,
                               const std::string& value, int index);
  // Appends; -1 for nullptr.
  virtual int AddEffect(std::unique_ptr<TdtpEffect> effect);
  // Nothing outside the range.
  virtual void DeleteEffect(int index);
  // For an index from 0 to the count; otherwise the effect is freed. The inserted effect or
  // nullptr.
  TdtpEffect* InsertEffect(int index, std::unique_ptr<TdtpEffect> effect);
  // A new effect of the class, added; nullptr for no class.
  TdtpEffect* AddNewEffect(const TEffectClassHolder* effectClass, bool enabled);
  int RemoveEffect(TdtpEffect* effect);
  // List changes without undo commands.
  void MoveEffectToEnd(int index);
  void ExchangeEffects(int i, int j);

  int GetEffectCount() const { return static_cast<int>(FEffects.size()); }
  TdtpEffect* GetEffects(int index) const;
  int IndexOfEffect(const TdtpEffect* effect) const;
  // The first effect of the class or of a descendant.
  template <typename T>
  T* FindEffect() const {
    for (const auto& effect : FEffects)
      if (auto* found = dynamic_cast<T*>(effect.get())) return found;
    return nullptr;
  }
  template <typename T>
  bool HasEffect() const {
    return FindEffect<T>() != nullptr;
  }

  // While the effects run: the rendering before any effect, when an effect asked for it.
  const platform::TBitmap32* PreEffectBitmap() const { return FPreEffects.get(); }

  void ClearShapes() override;
  void GetResourceNames(std::vector<std::string>& names) const override;
  bool HasFlips(const TdtpPaintInfo& info) const override;
  void AdjustCurbs(float& left, float& top, float& right, float& bottom) const override;
  void ApplyFlips(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;
  bool ApplyCommand(TdtpCommand& command) override;

 private:
  void RunEffects(platform::TBitmap32& bitmap, const TdtpPaintInfo& info);
  void EndEffectRun();
  void ReplayEffectDelete(TdtpCommand& command);
  void ReplayEffectProperty(const TdtpCommand& command);
  void DeleteTempStreams(const TdtpEffect& effect);

  TEffectList FEffects;
  // Alive only during one run of the effects.
  std::unique_ptr<platform::TBitmap32> FPreEffects;
};

}  // namespace engine
