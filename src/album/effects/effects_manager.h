#pragma once

#include <memory>
#include <typeinfo>

#include "album/effects/red_eye_effect.h"
#include "engine/shapes/dtp_effect_shape.h"

namespace album {

class TSatBrillCont;
class TRedEye;

// Adds, replaces, finds, removes and resets the album effects of a shape, and keeps them in the
// fixed paint order: the per-pixel effects first, then margin, alpha frame, state marker,
// placeholder, shape mask, frame overlay, alpha mask, drop shadow, alert icon and virtual image,
// so that each of these works on what the ones before produced.
//
//   TEffectsManager manager(&frame);
//   manager.AddEffectClass<TMarc>();  // replaces a margin the frame had
class TEffectsManager {
 public:
  // An effect class: its exact type and the test for it or a descendant.
  struct TEffectKind {
    const std::type_info* Exact;
    bool (*IsA)(const engine::TdtpEffect& effect);

    template <class T>
    static TEffectKind Of() {
      return {&typeid(T),
              [](const engine::TdtpEffect& e) -> bool { return dynamic_cast<const T*>(&e); }};
    }
  };

  explicit TEffectsManager(engine::TdtpEffectShape* shape) : FShape(shape) {}

  // On a photo frame the first effect of exactly the class; on a calendar, text box or text line
  // the first of the class or a descendant; on any other shape none.
  static engine::TdtpEffect* FindEffect(const engine::TdtpEffectShape* shape,
                                        const TEffectKind& kind);
  template <class T>
  static engine::TdtpEffect* FindEffect(const engine::TdtpEffectShape* shape) {
    return FindEffect(shape, TEffectKind::Of<T>());
  }
  // Deletes (with its undo step) what FindEffect gives when it is of exactly the class.
  static void RemoveEffect(engine::TdtpEffectShape* shape, const TEffectKind& kind);
  template <class T>
  static void RemoveEffect(engine::TdtpEffectShape* shape) {
    RemoveEffect(shape, TEffectKind::Of<T>());
  }
  // Appends the effect (the shape owns it then), sorts, refreshes and gives its index. A failure
  // of the shape's add raises EAlbumError "Shape.effectadd(fx):" and the reason.
  static int AddEffectToShape(engine::TdtpEffectShape& shape,
                              std::unique_ptr<engine::TdtpEffect> effect);
  // The red eye before the colour correction, then the fixed order at the end.
  static void SortEffects(engine::TdtpEffectShape& shape);
  // The shape's first effect of the class or a descendant takes its defaults; nothing for a
  // class without defaults.
  static void ResetEffectData(engine::TdtpEffectShape& shape, const TEffectKind& kind);
  template <class T>
  static void ResetEffectData(engine::TdtpEffectShape& shape) {
    ResetEffectData(shape, TEffectKind::Of<T>());
  }

  // Replaces an effect of exactly the same class.
  int AddEffect(std::unique_ptr<engine::TdtpEffect> effect);
  template <class T>
  int AddEffectClass() {
    return AddEffect(std::make_unique<T>());
  }
  // RemoveEffect without and with a refresh.
  template <class T>
  void RemoveEffectClass() {
    RemoveEffect<T>(FShape);
  }
  template <class T>
  void DeleteEffectClass() {
    RemoveEffect<T>(FShape);
    if (FShape) FShape->Refresh();
  }

  // The photo frame's colour correction, added when it has none.
  void SetSatContBrill(int sat, int cont, int brill);
  // Raises TEffectManagerExceptions when the frame has no colour correction.
  void GetSatContBrill(int& sat, int& cont, int& brill) const;
  // Copies of the regions, the frame's red eye added when it has none.
  void SetRedEyeAreas(const TRedEyeList& regions);
  // Appends copies of the regions; raises TEffectManagerExceptions without a red eye.
  void GetRedEyeAreas(TRedEyeList& regions) const;

 private:
  // The first effect of exactly the class in the shape's own list.
  template <class T>
  T* OwnEffect() const;
  template <class T>
  T& OwnOrNewEffect();

  engine::TdtpEffectShape* FShape;
};

}  // namespace album
