#pragma once

#include <array>
#include <string>
#include <vector>

#include "editor/options/option_list.h"
#include "foundation/util/sub_album.h"

namespace editor {

// The seven option lists of a product's variants (pages, covers, finish, colour, material,
// size, others), whose values depend on each other: after a change in one list every other list
// takes what the variants allow with the choices before it, keeping each earlier choice where
// it still fits. The catalogue's product page and the editor's options panel share it.
class TVariantOptions {
 public:
  static constexpr int kKinds = 7;
  using TVariants = std::vector<const foundation::TSubAlbum*>;
  using TTexts = std::array<std::string, kKinds>;

  TOptionList& List(int kind) { return FLists[kind]; }
  const TOptionList& List(int kind) const { return FLists[kind]; }
  // A list of one value shows as a label.
  bool ShowsLabel(int kind) const { return FLists[kind].Items().size() == 1; }
  void Clear();

  // After a change of list kind: that list takes the values of the listed variants, and each
  // list in turn, from the next one round to kind itself, the values of the considered variants
  // that fit the choices fixed before it.
  void Refill(int kind, const TVariants& listed, const TVariants& considered);
  // Chooses the item of that text; false, and the first item chosen, when there is none.
  bool ChooseText(int kind, const std::string& text);
  // The chosen texts, the first item taken where none is chosen; an empty list gives "0" pages
  // and empty texts.
  TTexts ChosenTexts();
  // The first of the variants with every chosen value (only visible ones on request); nullptr
  // when none has them.
  const foundation::TSubAlbum* Find(const TVariants& variants, bool onlyVisible);

  static std::string PagesText(int32_t pages) { return std::to_string(pages); }

 private:
  TTexts Remembered();
  void Propagate(int kind, const TVariants& considered, TTexts& remembered);

  std::array<TOptionList, kKinds> FLists;
};

}  // namespace editor
