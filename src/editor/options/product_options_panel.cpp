/*
 * Keeps the option lists, the chosen variant, the price and the album's page count in step. A
 * user's change refills the lists and looks for the variant that matches them; if one is found and
 * any loss of pages is agreed to, it is copied into the shared product selection, the album is
 * resized, and price and title follow. Binding, or going back to the current variant, runs through
 * the same refill but stops before the product or the album is touched.
 */
#include "editor/options/product_options_panel.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/interaction/progress_gauge.h"
#include "editor/facade/editor_messages.h"
#include "editor/facade/progress_view.h"
#include "foundation/util/utils.h"

namespace editor {

namespace {

// The shared progress window's bar as the page count change steps it.
class TProgressGauge : public album::IProgressGauge {
 public:
  explicit TProgressGauge(IProgressView& view) : FView(view) {}
  // The gauge reports increments while the window takes an absolute position, so the sum is kept
  // here.
  void StepBy(int delta) override {
    FPosition += delta;
    FView.SetPosition(FPosition);
    FView.ProcessMessages();
  }

 private:
  IProgressView& FView;
  int64_t FPosition = 0;
};

// Undo is off while the pages change, and on again however the change ends.
class TUndoOff {
 public:
  explicit TUndoOff(album::TDocument& document) : FDocument(document) {
    FDocument.SetUndoEnabled(false);
  }
  ~TUndoOff() { FDocument.SetUndoEnabled(true); }
  TUndoOff(const TUndoOff&) = delete;
  TUndoOff& operator=(const TUndoOff&) = delete;

 private:
  album::TDocument& FDocument;
};

}  // namespace

TProductOptionsPanel::TProductOptionsPanel(TProductSelection& product, IEditorMessages& messages,
                                           IProgressView& progress)
    : FProduct(product), FMessages(messages), FProgress(progress) {}

// The pointers refer into FProduct.Variants and hold only while that list is not changed.
TVariantOptions::TVariants TProductOptionsPanel::Variants(bool onlyVisible) const {
  TVariantOptions::TVariants variants;
  for (const TProductVariant& variant : FProduct.Variants)
    if (!onlyVisible || variant.Available) variants.push_back(&variant);
  return variants;
}

void TProductOptionsPanel::Bind(album::TDocument* document, bool savedProject) {
  FDocument = document;
  // Must be set before the refill, which reads it. SelectVariant below refills with fromUser
  // false, so binding leaves the album's pages alone.
  FSavedProject = savedProject;
  FMismatch = false;
  FOptions.Clear();
  RefillOptions(foundation::okPages);
  SelectVariant(FProduct.Chosen);
}

std::array<std::optional<platform::TPoint>, TProductOptionsPanel::kKinds>
TProductOptionsPanel::LayoutOptionPanels(const TProductVariant& variant, int pageWidth) {
  // The first section flag is the dimensions'.
  const auto offered = [&variant](int kind) { return variant.VisibleKinds[kind + 1]; };
  int count = 0;
  for (int kind = 0; kind < kKinds; ++kind) count += offered(kind) ? 1 : 0;
  // A width of 426 gives two columns; seven panels then need four rows, and the sixth lands at x
  // 217, y 41. A width too small for one panel still counts as one column, which also keeps the
  // divisor below from being zero.
  const int columns = std::max(1, (pageWidth - kMargin) / kPanelWidth);
  const int rows = std::max(2, (count + columns - 1) / columns);
  std::array<std::optional<platform::TPoint>, kKinds> places;
  int shown = 0;
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!offered(kind)) continue;
    places[kind] = platform::TPoint{(shown / rows) * kPanelWidth + kMargin,
                                    (shown % rows) * kPanelHeight + kMargin};
    ++shown;
  }
  return places;
}

const TProductVariant* TProductOptionsPanel::RefillOptions(int kind) {
  try {
    // Values of hidden variants come in through the last argument, and only for a saved project.
    FOptions.Refill(kind, Variants(true), Variants(!FSavedProject));
  } catch (const std::exception& error) {
    // The message survives but the exception's own type does not, so callers can tell failures
    // apart by text alone.
    throw std::runtime_error(error.what());
  }
  // The search covers hidden variants too. The cast holds because each pointer passed in was made
  // from a TProductVariant.
  return static_cast<const TProductVariant*>(FOptions.Find(Variants(false), false));
}

std::string TProductOptionsPanel::MissingValueText(int kind) {
  switch (kind) {
    case foundation::okPages:
      return "La configuración de páginas ya no existe";
    case foundation::okCover:
      return "La configuración de tapas ya no existe";
    case foundation::okOthers:
      return "La configuración de \"otros\" ya no existe";
    default:
      return "La configuración de acabado ya no existe";
  }
}

// Goes kind by kind because each refill rebuilds the other lists around the choice just made, so
// the next value is looked up in a list that already reflects the earlier ones.
void TProductOptionsPanel::SelectVariant(const TProductVariant& variant) {
  for (int kind = 0; kind < kKinds; ++kind) {
    const std::string value = foundation::TUtils::ValueOfKind(variant, static_cast<uint8_t>(kind));
    if (!FOptions.ChooseText(kind, value)) FMessages.ShowMessage(MissingValueText(kind));
    if (kind != foundation::okOthers) Change(kind, false);
  }
  ShowPrice(variant, TPriceFormat::NoLeadingZero);
  FOthersCaption = variant.OthersCaption.empty() ? kOthersTitle : variant.OthersCaption;
}

void TProductOptionsPanel::Change(int kind, bool fromUser) {
  const TProductVariant* candidate = RefillOptions(kind);
  // The refills made by SelectVariant end here, so going back after a refused question cannot ask
  // again or switch the variant.
  if (!fromUser) return;
  FMismatch = candidate == nullptr;
  if (FMismatch) return;
  if (FProduct.Chosen.Pages > candidate->Pages && !FMessages.Confirm(kFewerPagesQuestion)) {
    // The album keeps its pages: the lists go back to the variant it has.
    SelectVariant(FProduct.Chosen);
    return;
  }
  TakeCandidate(*candidate);
  ShowPrice(FProduct.Chosen,
            kind == foundation::okPages ? TPriceFormat::LeadingZero : TPriceFormat::NoLeadingZero);
  if (OnTitle) OnTitle(" " + ProjectName, "    [" + FProduct.Chosen.Description + "]");
}

void TProductOptionsPanel::TakeCandidate(const TProductVariant& candidate) {
  // The candidate lives in the variant list, which the copy leaves as it is.
  FProduct.Chosen = candidate;
  // Needs the new Chosen in place, because ApplyPageCount sizes the progress bar from it: 24 pages
  // going to 40 give a maximum of 16.
  ApplyPageCount(FProduct.Chosen.Pages);
}

void TProductOptionsPanel::ShowPrice(const TProductVariant& variant, TPriceFormat format) {
  FPriceText = TPriceText::Text(variant.Price, 0, variant.VatPercent, format);
}

void TProductOptionsPanel::ApplyPageCount(int count) {
  if (FDocument == nullptr) return;
  const int before = FDocument->GetEditablePageCount();
  // A progress window that was already open stays open, whether the change succeeds or raises.
  const bool wasVisible = FProgress.Visible();
  FProgress.SetTitle(kWaitTitle);
  FProgress.SetMax(std::abs(before - FProduct.Chosen.Pages));
  FProgress.SetPosition(0);
  FProgress.Show();
  FProgress.ProcessMessages();
  try {
    // Both locals are destroyed before the catch block or the hiding below runs, so undo is on
    // again by then.
    const TUndoOff undoOff(*FDocument);
    TProgressGauge gauge(FProgress);
    FDocument->SetPageCount(count, &gauge, true);
  } catch (...) {
    if (!wasVisible) FProgress.Hide();
    throw;
  }
  if (!wasVisible) FProgress.Hide();
  const album::TPage* current = FDocument->GetCurrentPage();
  if (FDocument->GetEditablePageCount() != before && current != nullptr && current->IsCover())
    FDocument->ZoomFit();
  FProgress.ProcessMessages();
}

}  // namespace editor
