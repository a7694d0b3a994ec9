/*
 * Rebuilds interdependent option lists after one of them changes. Refill saves the current texts,
 * empties the other lists and hands over to Propagate, which walks once round the kinds and passes
 * each settled choice on as a condition for the next list. ChosenTexts and Find then turn the
 * choices into a variant lookup. Reading the choices can itself choose, since a filled list with
 * nothing chosen gets its first item; a lookup may therefore change the lists.
 */
#include "editor/options/variant_options.h"

#include "foundation/util/utils.h"
#include "platform/number_text.h"

namespace editor {

using foundation::TUtils;

void TVariantOptions::Clear() {
  for (TOptionList& list : FLists) list.Clear();
}

TVariantOptions::TTexts TVariantOptions::Remembered() {
  TTexts remembered;
  for (int k = 0; k < kKinds; ++k) {
    if (!FLists[k].IsChosen() && !FLists[k].Empty()) FLists[k].Choose(0);
    remembered[k] = FLists[k].ChosenText();
  }
  return remembered;
}

void TVariantOptions::Refill(int kind, const TVariants& listed, const TVariants& considered) {
  // Taken before the lists are emptied, as clearing a list drops its choice.
  TTexts remembered = Remembered();
  for (int k = 0; k < kKinds; ++k)
    if (k != kind) FLists[k].Clear();
  for (const foundation::TSubAlbum* variant : listed)
    FLists[kind].AddOnce(TUtils::ValueOfKind(*variant, static_cast<uint8_t>(kind)));
  for (int k = 0; k < kKinds; ++k) {
    // The other lists were just emptied, so this reaches only the changed list, when it had no
    // values before.
    if (FLists[k].IsChosen() || FLists[k].Empty()) continue;
    FLists[k].Choose(0);
    remembered[k] = FLists[k].ChosenText();
  }
  Propagate(kind, considered, remembered);
}

void TVariantOptions::Propagate(int kind, const TVariants& considered, TTexts& remembered) {
  std::vector<foundation::SelectedOption> fixed;
  for (int step = 0; step < kKinds; ++step) {
    // From kind 5 the walk fills lists 6, 0, 1, 2, 3, 4 and last 5 itself, so the changed list
    // also gets its flags and may lose its choice to an available value.
    const int t = (kind + step) % kKinds;
    const int next = (t + 1) % kKinds;
    std::vector<foundation::TV> values;
    TUtils::ListOptionValues(considered, static_cast<uint8_t>(t), remembered[t],
                             static_cast<uint8_t>(next), fixed, values, false);
    FLists[next].Merge(values);
    remembered[next] = FLists[next].ChoosePreferring(remembered[next]);
    fixed.push_back({static_cast<uint8_t>(t), remembered[t]});
  }
}

bool TVariantOptions::ChooseText(int kind, const std::string& text) {
  TOptionList& list = FLists[kind];
  for (size_t i = 0; i < list.Items().size(); ++i) {
    if (list.Items()[i].Key != text) continue;
    list.Choose(static_cast<int>(i));
    return true;
  }
  // On an empty list this leaves nothing chosen, as Choose rejects the index.
  list.Choose(0);
  return false;
}

TVariantOptions::TTexts TVariantOptions::ChosenTexts() {
  TTexts values;
  for (int k = 0; k < kKinds; ++k) {
    if (FLists[k].Empty()) {
      values[k] = k == foundation::okPages ? "0" : "";
      continue;
    }
    if (!FLists[k].IsChosen()) FLists[k].Choose(0);
    values[k] = FLists[k].ChosenText();
  }
  return values;
}

const foundation::TSubAlbum* TVariantOptions::Find(const TVariants& variants, bool onlyVisible) {
  const TTexts values = ChosenTexts();
  return TUtils::FindSubAlbum(variants, values[foundation::okCover], values[foundation::okFinish],
                              platform::ParseIntDef(values[foundation::okPages], 0),
                              values[foundation::okColour], values[foundation::okMaterial],
                              values[foundation::okSize], values[foundation::okOthers],
                              onlyVisible);
}

}  // namespace editor
