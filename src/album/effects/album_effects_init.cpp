/*
 * Fills the engine's effect class registry in one pass, so that effects can be made again from
 * their class names. It has to run before such a lookup is made for an album effect.
 * TEffect::ClassNameToClass keeps a separate list, and a class that must be found both ways has to
 * stand in both.
 */
#include "album/effects/album_effects_init.h"

#include "album/effects/alert_effect.h"
#include "album/effects/blur.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/red_eye.h"
#include "album/effects/rgb.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/shadow.h"
#include "album/effects/state_icon.h"
#include "album/effects/texture_effect.h"
#include "album/effects/virtual_image.h"
#include "album/effects/void_ima.h"
#include "engine/effects/effect_class_registry.h"

namespace album {

void RegisterAlbumEffectClasses() {
  // Auto contrast, black and white, sepia and the alpha masks are made only by class name
  // through TEffect::ClassNameToClass or directly.
  engine::RegisterEffectClass<TGradientEffect>(1);
  engine::RegisterEffectClass<TTextureEffect>(1);
  engine::RegisterEffectClass<TBlur>(1);
  engine::RegisterEffectClass<TAlertEffect>(1);
  engine::RegisterEffectClass<TEffect>(1);
  // TEffectFastDib and Tmascara are registered here but are not in the list of
  // TEffect::ClassNameToClass, so only the registry can make them by name.
  engine::RegisterEffectClass<TEffectFastDib>(1);
  engine::RegisterEffectClass<Tmascara>(1);
  engine::RegisterEffectClass<TMskForma>(1);
  engine::RegisterEffectClass<TMskMarc>(1);
  engine::RegisterEffectClass<TRGB>(1);
  engine::RegisterEffectClass<TSatBrillCont>(1);
  engine::RegisterEffectClass<TShadow>(1);
  engine::RegisterEffectClass<TStateIcon>(1);
  engine::RegisterEffectClass<TVoidIma>(1);
  engine::RegisterEffectClass<TRedEye>(1);
  engine::RegisterEffectClass<TMarc>(1);
  engine::RegisterEffectClass<TVirtualImage>(1);
}

}  // namespace album
