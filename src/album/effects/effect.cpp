/*
 * Provides what the album effects share: creation by class name, copying of parameters and access
 * to the frame and document behind the engine's shape. The accessors return null when the shape is
 * absent or of another kind, and the frame tests build on them, so effects can ask before they
 * paint. ClassNameToClass works from its own fixed list, independent of the engine's registry.
 */
#include "album/effects/effect.h"

#include <vector>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/effects/alert_effect.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/auto_contrast.h"
#include "album/effects/black_white.h"
#include "album/effects/blur.h"
#include "album/effects/gradient_effect.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/red_eye.h"
#include "album/effects/rgb.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/sepia.h"
#include "album/effects/shadow.h"
#include "album/effects/state_icon.h"
#include "album/effects/texture_effect.h"
#include "album/effects/virtual_image.h"
#include "album/effects/void_ima.h"
#include "album/shapes/bitmap_shape.h"

namespace album {

namespace {

// Expands to one holder per type, in the order given, each with the class name, the number 1 and a
// function that makes a new instance.
template <class... T>
std::vector<engine::TEffectClassHolder> ClassList() {
  return {{T::kClassName, 1, [] { return std::make_unique<T>(); }}...};
}

}  // namespace

const engine::TEffectClassHolder& TEffect::ClassNameToClass(const std::string& className) {
  // Built at the first call and kept for the whole run, so the returned reference stays valid. A
  // new effect class has to be added here to be found by name.
  static const std::vector<engine::TEffectClassHolder> classes =
      ClassList<TMskForma, TMskMarc, TStateIcon, TVoidIma, TVirtualImage, TEffect, TRGB,
                TAutoContrast, TSatBrillCont, TRedEye, TMarc, TAlphaMask, TAlphaDoubleMask,
                TAlphaFrame, TBlur, TShadow, TAlertEffect, TSepia, TBlackWhite, TGradientEffect,
                TTextureEffect>();
  // The match is exact and case-sensitive.
  for (const engine::TEffectClassHolder& holder : classes)
    if (holder.ClassName == className) return holder;
  throw EAlbumError("EXCEPCIÓ a \"TEffect.ClassNameToClass\" la classe '" + className +
                    "' no és un derivat de TdtpEffect, o falta completar el mètode");
}

bool TEffect::MustOperate(const engine::TdtpPaintInfo& /*info*/) const {
  // A derived effect that does not override this raises when asked, and the virtual ClassName puts
  // its own name in the message.
  throw EAlbumError(std::string("TEffect.MustOperate():not implemented!/") + ClassName());
}

void TEffect::SetData(const TFXData& data) {
  // Copies the values into the existing parameters and does not replace the object; an effect
  // without parameters ignores the call.
  if (FData) FData->Assign(data);
}

void TEffect::AssignData(engine::TdtpEffect& source) {
  const auto* effect = dynamic_cast<const TEffect*>(&source);
  // A source that is not an album effect raises, but one without parameters leaves this effect's
  // values unchanged.
  if (!effect) throw EAlbumError("Assertion failure");
  if (FData && effect->FData) FData->Assign(*effect->FData);
}

TDocument* TEffect::Album() const {
  // Null both for an effect without a shape and for a shape whose document is not an album
  // document.
  return Shape() ? dynamic_cast<TDocument*>(Shape()->Document()) : nullptr;
}

// A dynamic_cast of null gives null, so a missing shape needs no test of its own.
TBitmapShape* TEffect::Frame() const { return dynamic_cast<TBitmapShape*>(Shape()); }

std::string TEffect::FrameFileName() const {
  const TBitmapShape* frame = Frame();
  return frame ? frame->FileName() : std::string();
}

bool TEffect::FrameHasPicture() const {
  TBitmapShape* frame = Frame();
  return frame && frame->HasPicture();
}

// FrameHasPicture comes first because it also proves that Frame() is not null.
bool TEffect::FrameShowsPhoto() const { return FrameHasPicture() && !Frame()->GetEmpty(); }

}  // namespace album
