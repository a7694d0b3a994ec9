// TBitmapShape: its album effects, their setters and their removal.
#include <typeinfo>

#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/document/switch_scope.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/alpha_mask_data.h"
#include "album/effects/effects_manager.h"
#include "album/effects/marc.h"
#include "album/effects/msk_forma.h"
#include "album/effects/msk_marc.h"
#include "album/effects/red_eye.h"
#include "album/effects/rgb.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/shadow.h"
#include "album/effects/virtual_image.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bitmap_shape_journal.h"
#include "album/shapes/own_effect.h"

namespace album {
namespace {

// The alpha frame and the two alpha masks: the entry holds the former active value and mask.
template <class T, class TData>
void SetAlpha(TBitmapShape& frame, const char* entry, int active, const std::string& maskFile) {
  // The effect is fetched, or added if the frame has none, before anything is recorded, so that
  // there is a former state to write down.
  auto& data = static_cast<TData&>(*OwnOrAddedEffect<T>(frame).GetData());
  // data refers to the effect's own storage, so the former values are journalled before the
  // setters below overwrite them.
  TBitmapShapeJournal::RecordAlpha(frame, entry, data.active(), data.mascara());
  data.Setactive(active);
  // An empty name is stored as it is and so clears the mask; any other loses its folder part.
  data.Setmascara(maskFile.empty() ? maskFile : FileNamePart(maskFile));
  frame.Changed();
}

// The mask reads its picture once it is on the frame, where it finds the album's folders and
// store; a picture that cannot be read takes the mask off again.
template <class T>
void AddMask(TBitmapShape& frame, const std::string& maskFile) {
  if (maskFile.empty()) return;
  auto added = std::make_unique<T>();
  // Taken before the move: the object stays where it is in memory while its ownership goes to the
  // frame.
  T& mask = *added;
  const int index = TEffectsManager::AddEffectToShape(frame, std::move(added));
  try {
    mask.SetMaskFile(maskFile);
  } catch (...) {
    // The removal is an ordinary deletion with its own journal entry; the failure then goes on to
    // the caller.
    frame.DeleteEffect(index);
    throw;
  }
  frame.Refresh();
}

bool IsOneOf(const engine::TdtpEffect& effect, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (std::string(effect.ClassName()) == name) return true;
  return false;
}

// The result is empty both when the frame lacks the effect and when its mask has no file, so a
// caller cannot tell the two apart.
template <class T>
std::string MaskFileOf(const TBitmapShape& frame) {
  const T* mask = OwnEffect<T>(frame);
  return mask ? mask->MaskFile() : std::string();
}

template <class T, class TData>
std::string MaskNameOf(const TBitmapShape& frame) {
  T* effect = OwnEffect<T>(frame);
  return effect ? static_cast<const TData&>(*effect->GetData()).mascara() : std::string();
}

}  // namespace

// While the bypass is on, an effect entry from the engine is dropped. AddEffect and DeleteEffect
// count on this: they write the album's own entry first, then run the base call with the bypass
// on, so that one change does not leave two entries.
void TBitmapShape::StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect,
                                   const std::string& name, const std::string& value, int index) {
  if (!FBypassUndo) engine::TdtpBitmapShape::StoreEffectUndo(kind, effect, name, value, index);
}

int TBitmapShape::AddEffect(std::unique_ptr<engine::TdtpEffect> effect) {
  if (!effect) return -1;
  // Has to come before the bypass, which would swallow the entry, and before the move, after which
  // effect is null and has no class name to give.
  TBitmapShapeJournal::Record(*this, TBitmapShapeJournal::kEffectAdd,
                              TJournalValue().Add(effect->ClassName()));
  // The present value is passed along to be put back at the end of the scope, so a call made
  // during a replay leaves the bypass on.
  TSwitchScope bypass([this](bool v) { FBypassUndo = v; }, FBypassUndo, true);
  return engine::TdtpBitmapShape::AddEffect(std::move(effect));
}

void TBitmapShape::DeleteEffect(int index) {
  // An index without an effect ends here and leaves no entry; RecordDeletion dereferences the
  // effect and relies on this check.
  if (!GetEffects(index)) return;
  TBitmapShapeJournal::RecordDeletion(*this, index);
  TSwitchScope bypass([this](bool v) { FBypassUndo = v; }, FBypassUndo, true);
  engine::TdtpBitmapShape::DeleteEffect(index);
}

engine::TdtpEffect* TBitmapShape::FindEffectByName(const std::string& className) const {
  // The comparison is exact, case included, and among several effects of one class the lowest
  // index wins.
  for (int i = 0; i < GetEffectCount(); ++i)
    if (className == GetEffects(i)->ClassName()) return GetEffects(i);
  return nullptr;
}

void TBitmapShape::AddMskMarc(const std::string& maskFile) { AddMask<TMskMarc>(*this, maskFile); }

void TBitmapShape::AddMskForma(const std::string& maskFile) {
  // A background silently gets no mask, so a caller that needs the effect must look for it again
  // afterwards.
  if (!dynamic_cast<TBackGround*>(this)) AddMask<TMskForma>(*this, maskFile);
}

std::string TBitmapShape::GetMskFormaName() const { return MaskFileOf<TMskForma>(*this); }
std::string TBitmapShape::GetMskMarcName() const { return MaskFileOf<TMskMarc>(*this); }
std::string TBitmapShape::GetAlphaFrameName() const {
  return MaskNameOf<TAlphaFrame, TAlphaFrameData>(*this);
}
std::string TBitmapShape::GetAlphaMaskName() const {
  return MaskNameOf<TAlphaMask, TAlphaMaskData>(*this);
}
std::string TBitmapShape::GetAlphaDoubleMaskName() const {
  return MaskNameOf<TAlphaDoubleMask, TAlphaMaskData>(*this);
}

bool TBitmapShape::IsVirtualImage() const {
  const TVirtualImage* image = OwnEffect<TVirtualImage>(*this);
  // An own effect with both switches off does not make the frame virtual; one of them is enough.
  return FVirtualImage || (image && (image->DisabledPreview() || image->DisabledPrint()));
}

void TBitmapShape::SetAlphaFrame(int active, const std::string& maskFile) {
  // The literal has to stay equal to the journal's kAlphaFrame, or the replay finds no row for it;
  // the same holds for the two masks below.
  SetAlpha<TAlphaFrame, TAlphaFrameData>(*this, "EffectAlphaFrame:effectname:active@mascara",
                                         active, maskFile);
}

void TBitmapShape::SetAlphaMask(int active, const std::string& maskFile) {
  SetAlpha<TAlphaMask, TAlphaMaskData>(*this, "EffectAlphaMask:effectname:active@mascara", active,
                                       maskFile);
}

void TBitmapShape::SetAlphaDoubleMask(int active, const std::string& maskFile) {
  SetAlpha<TAlphaDoubleMask, TAlphaMaskData>(
      *this, "EffectAlphaDoubleMask:effectname:active@mascara", active, maskFile);
}

void TBitmapShape::SetMarc(int active, platform::TColor color, int width) {
  TMarcData& data = OwnOrAddedEffect<TMarc>(*this).Data();
  TBitmapShapeJournal::RecordMarc(*this, data.active(), static_cast<int>(data.color()),
                                  data.width());
  data.Setactive(active);
  data.Setcolor(color);
  data.Setwidth(width);
  Changed();
}

void TBitmapShape::SetSatContBrill(int sat, int cont, int brill) {
  const TSatBrillContData& data = OwnOrAddedEffect<TSatBrillCont>(*this).Data();
  TBitmapShapeJournal::RecordSatContBrill(*this, data.Sat(), data.Cont(), data.Brill());
  TEffectsManager(this).SetSatContBrill(sat, cont, brill);
  Changed();
}

// Each round deletes one effect (with its journal entry); a deletion that deletes nothing ends the
// loop, so that a shape refusing a deletion cannot hold it forever.
void TBitmapShape::RemoveAllEffects(bool removeFrames) {
  const TDocument* document = AlbumDocument();
  // Classes registered with the document and both alpha masks stay in every case; TMarc and
  // TAlphaFrame go only with removeFrames. Without a document the registration test is skipped.
  auto removable = [&](const engine::TdtpEffect& effect) {
    if (document && document->IsEffectClassRegistered(effect.ClassName())) return false;
    if (IsOneOf(effect, {TAlphaMask::kClassName, TAlphaDoubleMask::kClassName})) return false;
    return removeFrames || !IsOneOf(effect, {TMarc::kClassName, TAlphaFrame::kClassName});
  };
  // The colour correction and the history have entries of their own: undo brings them back.
  if (const TSatBrillCont* correction = OwnEffect<TSatBrillCont>(*this))
    TBitmapShapeJournal::RecordSatContBrill(*this, correction->Data().Sat(),
                                            correction->Data().Cont(), correction->Data().Brill());
  // Recorded ahead of the loop, whose first round clears the history.
  if (!FRotateHistoric.empty()) TBitmapShapeJournal::RecordRotation(*this);
  for (;;) {
    TEffectsManager::ResetEffectData<TRGB>(*this);
    TEffectsManager::ResetEffectData<TSatBrillCont>(*this);
    TEffectsManager::ResetEffectData<TRedEye>(*this);
    engine::TdtpBitmapShape::SetFlipped(false);
    engine::TdtpBitmapShape::SetMirrored(false);
    FRotateHistoric.clear();
    // The search starts again at 0 because a deletion shifts the indexes. With TMarc and an
    // unregistered TShadow on the frame and removeFrames false, the first round stops at 1 and
    // deletes the shadow; the second reaches 1, now equal to the count, and ends the loop.
    int index = 0;
    while (index < GetEffectCount() && !removable(*GetEffects(index))) ++index;
    if (index == GetEffectCount()) break;
    const int count = GetEffectCount();
    DeleteEffect(index);
    if (GetEffectCount() >= count) break;
  }
  SetZoomPercent(1);
}

bool TBitmapShape::HasActiveEffects(const engine::TdtpPaintInfo& info) const {
  if (!FRotateHistoric.empty()) return true;
  for (int i = 0; i < GetEffectCount(); ++i) {
    const engine::TdtpEffect& effect = *GetEffects(i);
    // Tested first so that a shadow is judged by this rule alone: it must be enabled, and the
    // frame must hold a picture.
    if (auto* shadow = dynamic_cast<const TShadow*>(&effect)) {
      if (shadow->Enabled() && !FEmpty) return true;
    } else if (auto* album = dynamic_cast<const TEffect*>(&effect)) {
      if (!dynamic_cast<const TVirtualImage*>(album) && album->MustOperate(info)) return true;
    } else if (effect.Enabled()) {
      return true;
    }
  }
  return false;
}

}  // namespace album
