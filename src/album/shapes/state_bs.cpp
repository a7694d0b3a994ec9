/*
 * Copies a photo frame's content and puts it back into a frame later. Capture reads the photo's
 * paths, source size and rotations, plus a class name and cloned parameters per album effect.
 * ApplyTo writes the photo first and the effects second, then empties both effect lists even when
 * a step throws, so the effects can be applied once. The two lists run in parallel: index i means
 * the same effect in both.
 */
#include "album/shapes/state_bs.h"

#include <typeinfo>

#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "album/effects/alpha_double_mask.h"
#include "album/effects/alpha_mask.h"
#include "album/effects/effect.h"
#include "album/effects/effects_data.h"
#include "album/effects/effects_manager.h"
#include "album/effects/msk_forma.h"
#include "album/effects/shadow.h"
#include "album/effects/virtual_image.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"

namespace album {
namespace {

// Capture does not ask this; masks are held back on restore, so the target frame keeps its own.
bool IsMaskClass(const std::string& name) {
  return name == TAlphaMask::kClassName || name == TAlphaDoubleMask::kClassName ||
         name == TMskForma::kClassName;
}

// The frame's first album effect (the drop shadow among them) whose class is exactly the named
// one.
engine::TdtpEffect* OwnEffect(TBitmapShape& frame, const std::string& className) {
  for (int i = 0; i < frame.GetEffectCount(); ++i)
    if (engine::TdtpEffect* effect = frame.GetEffects(i);
        dynamic_cast<IEffectsData*>(effect) && className == effect->ClassName())
      return effect;
  return nullptr;
}

}  // namespace

std::unique_ptr<TStateBS> TStateBS::Capture(TBitmapShape& frame) {
  const auto* virtualImage =
      dynamic_cast<TVirtualImage*>(TEffectsManager::FindEffect<TVirtualImage>(&frame));
  // A virtual image stops the capture only when its printing or its preview is disabled.
  if (frame.GetEmpty() ||
      (virtualImage && (virtualImage->DisabledPrint() || virtualImage->DisabledPreview())))
    return nullptr;
  auto state = std::make_unique<TStateBS>();
  state->Document = dynamic_cast<TDocument*>(frame.Document());
  state->FileName = frame.FileName();
  state->SourceName = frame.FileNameSrc();
  state->IsResource = frame.GetIsResource();
  state->SrcWidth = frame.SrcWidth();
  state->SrcHeight = frame.SrcHeight();
  state->RotateAngle = frame.RotateAngle();
  state->RotateHistoric = frame.RotateHistoricText();
  for (int i = 0; i < frame.GetEffectCount(); ++i) {
    auto* effect = dynamic_cast<IEffectsData*>(frame.GetEffects(i));
    if (!effect) continue;
    // Both lists grow together, with a null for an effect without data; ClearLists pops them in
    // step and relies on equal lengths.
    state->EffectClassList.push_back(frame.GetEffects(i)->ClassName());
    state->EffectDataList.push_back(effect->GetData() ? effect->GetData()->Clone() : nullptr);
  }
  return state;
}

bool TStateBS::ApplyTo(engine::TdtpShape& shape, bool skipBackgrounds) {
  auto* frame = dynamic_cast<TBitmapShape*>(&shape);
  const bool background = dynamic_cast<TBackGround*>(&shape) != nullptr;
  // Refusing here leaves the lists filled, so the state can still be applied to another shape.
  if (!frame || (skipBackgrounds && background)) return false;
  try {
    Restore(*frame);
    RestoreEffects(*frame, background);
  } catch (...) {
    ClearLists();
    throw;
  }
  ClearLists();
  return true;
}

void TStateBS::Restore(TBitmapShape& frame) const {
  frame.SetSrcDimensions(SrcWidth, SrcHeight);
  frame.SetFileName(FileName);
  frame.SetFileNameSrc(SourceName);
  frame.SetIsResource(IsResource);
  frame.SetRotateAngle(RotateAngle);
  frame.SetRotateHistoric(TBitmapShape::SplitHistoric(RotateHistoric));
}

// Last to first, as the frame's own order puts them back in place on adding.
void TStateBS::RestoreEffects(TBitmapShape& frame, bool background) const {
  // The test comes before the decrement: three effects give 2, 1, 0, and an empty list gives no
  // pass, without the unsigned index wrapping in the body.
  for (size_t i = EffectClassList.size(); i-- > 0;) {
    const std::string& name = EffectClassList[i];
    if (IsMaskClass(name)) continue;
    engine::TdtpEffect* effect = OwnEffect(frame, name);
    if (!effect) {
      TEffectsManager(&frame).AddEffect(TEffect::ClassNameToClass(name).Create());
      // Looked up again because the frame, not this code, holds the added effect; without a match
      // the entry is skipped.
      effect = OwnEffect(frame, name);
    }
    if (!effect) continue;
    if (EffectDataList[i]) getIeffectsData(effect).SetData(*EffectDataList[i]);
    // A background receives the shadow's parameters but has the shadow switched off.
    if (background && name == TShadow::kClassName) effect->SetEnabled(false);
  }
}

void TStateBS::ClearLists() {
  while (!EffectClassList.empty()) {
    EffectClassList.pop_back();
    EffectDataList.pop_back();
  }
}

void TStateBS::Discard() {
  ClearLists();
  // Document is null when the frame was captured outside a TDocument.
  if (Document && !FileName.empty()) Document->DeleteUnusedImage(FileNamePart(FileName));
}

}  // namespace album
