#pragma once

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "editor/facade/product_variant.h"
#include "editor/options/price_text.h"
#include "editor/options/variant_options.h"
#include "platform/geometry.h"

namespace album {
class TDocument;
}

namespace editor {

class IEditorMessages;
class IProgressView;

// The editor's tab "Opciones del producto": the seven option lists of the product being
// edited, switching the chosen variant of the product selection when a change finds one. A
// variant with another page count gives the album that many pages (fewer only after a
// question), which empties the undo history; the price with VAT and the window title follow.
//
//   TProductOptionsPanel panel(facade.GetProduct(), messages, progress);
//   panel.Bind(&document, savedProject);
//   panel.Change(foundation::okCover, true);  // the user chose in the covers list
class TProductOptionsPanel {
 public:
  static constexpr int kKinds = TVariantOptions::kKinds;
  static constexpr int kPanelWidth = 209;
  static constexpr int kPanelHeight = 33;
  // The page's margin left of and above the panels.
  static constexpr int kMargin = 8;
  static constexpr const char* kFewerPagesQuestion =
      "La opción seleccionada tiene menos páginas que la actual. Las sobrantes seran eliminadas. "
      "¿Continuar?";
  static constexpr const char* kWaitTitle = "Espere";
  static constexpr const char* kOthersTitle = "Otros";

  TProductOptionsPanel(TProductSelection& product, IEditorMessages& messages,
                       IProgressView& progress);

  // The document binding: the lists filled for the chosen variant, the panels placed, the
  // price and the others caption shown. A saved project lists every variant's values, a new
  // album only the visible ones'.
  void Bind(album::TDocument* document, bool savedProject);
  // The album closed: a later change leaves the pages alone.
  void Unbind() { FDocument = nullptr; }
  // The section panels' places for the variant, in kind order; none for a hidden one. They fill
  // two rows, column by column; a page narrower than those columns gets as many more rows as
  // keep every panel inside its width.
  static std::array<std::optional<platform::TPoint>, kKinds> LayoutOptionPanels(
      const TProductVariant& variant, int pageWidth = std::numeric_limits<int>::max());
  // Refills the lists after a change of that kind; the variant of their choices, or none.
  const TProductVariant* RefillOptions(int kind);
  // Sets the lists to the variant's values; a value no longer listed is told and replaced by
  // the list's first item.
  void SelectVariant(const TProductVariant& variant);
  // The change handler of the kind's list; fromUser false is the refill of SelectVariant.
  void Change(int kind, bool fromUser);
  // Gives the album that many editable pages; the undo history is emptied.
  void ApplyPageCount(int count);

  const TOptionList& List(int kind) const { return FOptions.List(kind); }
  TOptionList& List(int kind) { return FOptions.List(kind); }
  bool ShowsLabel(int kind) const { return FOptions.ShowsLabel(kind); }
  const TProductVariant& Chosen() const { return FProduct.Chosen; }
  const std::string& PriceText() const { return FPriceText; }
  const std::string& OthersCaption() const { return FOthersCaption; }
  // True when the lists' choices fit no variant: the chosen one, the album and the price stay.
  bool Mismatch() const { return FMismatch; }

  // The title bar: the project's display name and the product text.
  std::function<void(const std::string& name, const std::string& product)> OnTitle;
  std::string ProjectName;

  static std::string MissingValueText(int kind);

 private:
  TVariantOptions::TVariants Variants(bool onlyVisible) const;
  void ShowPrice(const TProductVariant& variant, TPriceFormat format);
  void TakeCandidate(const TProductVariant& candidate);

  TProductSelection& FProduct;
  IEditorMessages& FMessages;
  IProgressView& FProgress;
  album::TDocument* FDocument = nullptr;
  bool FSavedProject = false;
  TVariantOptions FOptions;
  std::string FPriceText;
  std::string FOthersCaption = kOthersTitle;
  bool FMismatch = false;
};

}  // namespace editor
