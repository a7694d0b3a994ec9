// TBitmapShape: the pre-effects, corrections of the picture made before the crop.
#include "album/document/switch_scope.h"
#include "album/effects/stretch_histogram_effect.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bitmap_shape_journal.h"

namespace album {

int TBitmapShape::AddPreEffect(std::unique_ptr<TPreEffect> effect) {
  if (!effect) return -1;
  // The entry is made before the move on the next step, because the effect pointer is null once
  // the list owns the effect. A null effect has already returned -1 by then, without an entry.
  TBitmapShapeJournal::Record(*this, TBitmapShapeJournal::kPreEffectAdd,
                              TJournalValue().Add(effect->ClassName()));
  FPreEffects.push_back(std::move(effect));
  Changed();
  return PreEffectCount() - 1;
}

// Removes the first effect with this class name; a second one of the same class stays. Without a
// match nothing is recorded or changed.
void TBitmapShape::DeletePreEffect(const std::string& className) {
  for (size_t i = 0; i < FPreEffects.size(); ++i) {
    if (className != FPreEffects[i]->ClassName()) continue;
    // Recorded while the effect is still in the list, so index i still refers to it.
    TBitmapShapeJournal::RecordPreEffectDeletion(*this, static_cast<int>(i));
    FPreEffects.erase(FPreEffects.begin() + static_cast<std::ptrdiff_t>(i));
    Changed();
    return;
  }
}

TPreEffect* TBitmapShape::FindPreEffect(const std::string& className) const {
  for (const auto& effect : FPreEffects)
    if (className == effect->ClassName()) return effect.get();
  return nullptr;
}

TPreEffect* TBitmapShape::GetPreEffect(int index) const {
  return index >= 0 && index < PreEffectCount() ? FPreEffects[static_cast<size_t>(index)].get()
                                                : nullptr;
}

void TBitmapShape::SetBlurValue(TPreEffect& effect, int value) {
  if (!effect.Parameter()) return;
  TBitmapShapeJournal::Record(*this, TBitmapShapeJournal::kBlurValue,
                              TJournalValue().AddInt(effect.Parameter()->value()));
  effect.Parameter()->Setvalue(value);
  Changed();
}

// With no effects dest is left untouched and levels is empty, so the caller has to go on with
// source. Otherwise the effects run in list order on a copy: a histogram stretch fills levels from
// the picture as the effects before it left it, instead of being applied like the others.
void TBitmapShape::ApplyPreEffects(const platform::TBitmap32& source, platform::TBitmap32& dest,
                                   std::optional<TLevelsParams>& levels) const {
  levels.reset();
  if (FPreEffects.empty()) return;
  dest = source;
  for (const auto& effect : FPreEffects) {
    if (const auto* stretch = dynamic_cast<const TStretchHistogramEffect*>(effect.get())) {
      if (!levels) levels.emplace();
      stretch->ComputeLevels(&dest, *levels);
    } else {
      effect->Apply(dest);
    }
  }
}

}  // namespace album
