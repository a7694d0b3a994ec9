/*
 * Keeps a shape's effect list in paint order and reads or sets the parameters of two of its
 * effects. Additions go through AddEffectToShape, which hands over ownership, sorts and refreshes;
 * SortEffects in turn finds each class through FindEffect. Two searches exist: FindEffect depends
 * on the kind of shape, while OwnEffect looks in the shape's list whatever its kind. The manager
 * holds a plain pointer to the shape, which must outlive it and may be null.
 */
#include "album/effects/effects_manager.h"

#include <exception>
#include <utility>

#include "album/calendar/calendar_shape.h"
#include "album/effects/alert_effect.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effect.h"
#include "album/effects/effect_manager_exceptions.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/red_eye.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/shadow.h"
#include "album/effects/state_icon.h"
#include "album/effects/virtual_image.h"
#include "album/effects/void_ima.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"

namespace album {

namespace {

bool IsTextLike(const engine::TdtpEffectShape* shape) {
  return dynamic_cast<const TCalendarShape*>(shape) || dynamic_cast<const TMemoShape*>(shape) ||
         dynamic_cast<const TTextShape*>(shape);
}

bool IsExactly(const engine::TdtpEffect& effect, const std::type_info& type) {
  return typeid(effect) == type;
}

engine::TdtpEffect* FirstExactly(const engine::TdtpEffectShape* shape, const std::type_info& type) {
  for (int i = 0; shape && i < shape->GetEffectCount(); ++i)
    if (IsExactly(*shape->GetEffects(i), type)) return shape->GetEffects(i);
  return nullptr;
}

// Moves the effect FindEffect gives for each class to the end, in the order given.
template <class... T>
void MoveToEnd(engine::TdtpEffectShape& shape) {
  (shape.MoveEffectToEnd(shape.IndexOfEffect(TEffectsManager::FindEffect<T>(&shape))), ...);
}

}  // namespace

engine::TdtpEffect* TEffectsManager::FindEffect(const engine::TdtpEffectShape* shape,
                                                const TEffectKind& kind) {
  if (dynamic_cast<const TBitmapShape*>(shape)) return FirstExactly(shape, *kind.Exact);
  if (!IsTextLike(shape)) return nullptr;
  for (int i = 0; i < shape->GetEffectCount(); ++i)
    if (kind.IsA(*shape->GetEffects(i))) return shape->GetEffects(i);
  return nullptr;
}

void TEffectsManager::RemoveEffect(engine::TdtpEffectShape* shape, const TEffectKind& kind) {
  engine::TdtpEffect* effect = FindEffect(shape, kind);
  // On a text shape the search may give a descendant, which is not to be deleted in place of the
  // class asked for.
  if (effect && IsExactly(*effect, *kind.Exact)) shape->RemoveEffect(effect);
}

int TEffectsManager::AddEffectToShape(engine::TdtpEffectShape& shape,
                                      std::unique_ptr<engine::TdtpEffect> effect) {
  // The plain pointer survives the move of ownership and finds the effect again after the sort has
  // changed the positions.
  engine::TdtpEffect* added = effect.get();
  try {
    shape.AddEffect(std::move(effect));
  } catch (const std::exception& e) {
    throw EAlbumError(std::string("Shape.effectadd(fx):") + e.what());
  }
  SortEffects(shape);
  const int index = shape.IndexOfEffect(added);
  shape.Refresh();
  return index;
}

void TEffectsManager::SortEffects(engine::TdtpEffectShape& shape) {
  // The red-eye correction works on the uncorrected colours.
  const int redEye = shape.IndexOfEffect(FindEffect<TRedEye>(&shape));
  const int satBrillCont = shape.IndexOfEffect(FindEffect<TSatBrillCont>(&shape));
  // With the colour correction at 0 and the red eye at 2 the two swap places; an effect at 1 stays
  // where it is.
  if (redEye >= 0 && satBrillCont >= 0 && satBrillCont < redEye)
    shape.ExchangeEffects(redEye, satBrillCont);
  // From TShadow, TRGB, TMarc the margin is moved first and stays last, then the shadow passes it,
  // which gives TRGB, TMarc, TShadow. Classes not listed keep their order among themselves.
  MoveToEnd<TMarc, TAlphaFrame, TStateIcon, TVoidIma, TMskForma, TMskMarc, TAlphaMask, TShadow,
            TAlertEffect, TVirtualImage>(shape);
}

void TEffectsManager::ResetEffectData(engine::TdtpEffectShape& shape, const TEffectKind& kind) {
  for (int i = 0; i < shape.GetEffectCount(); ++i) {
    if (!kind.IsA(*shape.GetEffects(i))) continue;
    auto* effect = dynamic_cast<TEffect*>(shape.GetEffects(i));
    // The defaults belong to a shared object, so their values are copied into the effect's own
    // parameters.
    if (effect && effect->GetData() && effect->GetDefaultData())
      effect->GetData()->Assign(*effect->GetDefaultData());
    return;
  }
}

int TEffectsManager::AddEffect(std::unique_ptr<engine::TdtpEffect> effect) {
  // On this early return an effect handed in is destroyed with the parameter.
  if (!FShape || !effect) return -1;
  // Only the shapes the manager searches carry effects it replaces.
  const bool searched = dynamic_cast<const TBitmapShape*>(FShape) || IsTextLike(FShape);
  // The type of the object itself, not that of the pointer, names the class to replace.
  if (engine::TdtpEffect* same = searched ? FirstExactly(FShape, typeid(*effect)) : nullptr)
    FShape->RemoveEffect(same);
  return AddEffectToShape(*FShape, std::move(effect));
}

void TEffectsManager::SetSatContBrill(int sat, int cont, int brill) {
  if (!FShape) return;
  TSatBrillContData& data = OwnOrNewEffect<TSatBrillCont>().Data();
  data.SetSat(sat);
  data.SetCont(cont);
  data.SetBrill(brill);
  // For a new effect the refresh in AddEffectToShape came before these values were set, so another
  // is needed here.
  FShape->Refresh();
}

void TEffectsManager::GetSatContBrill(int& sat, int& cont, int& brill) const {
  const TSatBrillCont* effect = OwnEffect<TSatBrillCont>();
  if (!effect)
    throw TEffectManagerExceptions("La forma no tiene el efecto Saturación/Contraste/Brillo");
  sat = effect->Data().Sat();
  cont = effect->Data().Cont();
  brill = effect->Data().Brill();
}

void TEffectsManager::SetRedEyeAreas(const TRedEyeList& regions) {
  if (!FShape) return;
  // The assignment replaces the whole list; repainting is left to the caller.
  OwnOrNewEffect<TRedEye>().Data().Regions() = regions;
}

void TEffectsManager::GetRedEyeAreas(TRedEyeList& regions) const {
  const TRedEye* effect = OwnEffect<TRedEye>();
  if (!effect) throw TEffectManagerExceptions("La forma no tiene el efecto RedEyeRemoval");
  const TRedEyeList& own = effect->Data().Regions();
  regions.insert(regions.end(), own.begin(), own.end());
}

template <class T>
T* TEffectsManager::OwnEffect() const {
  // The exact type match makes the unchecked cast valid; nullptr passes through it unchanged.
  return static_cast<T*>(FirstExactly(FShape, typeid(T)));
}

template <class T>
T& TEffectsManager::OwnOrNewEffect() {
  if (T* effect = OwnEffect<T>()) return *effect;
  auto created = std::make_unique<T>();
  T& effect = *created;
  // FShape is dereferenced here, so callers test it for null first.
  AddEffectToShape(*FShape, std::move(created));
  return effect;
}

}  // namespace album
