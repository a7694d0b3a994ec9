/*
 * Decides where a shape's rotated box may land on the current page and hands the resulting corner
 * to a callback. Place lets bulk work through unchanged; otherwise Decide clamps the box to the
 * margins, checks the fold and then tests the logical pages under its corners. Decide works on its
 * own copy of the request, so the clamped corner is what the later steps see, the fold test
 * included. The caller's counter grows in Relocate and is zeroed by Place on outcomes other than
 * Relocated, so it counts relocations in a row.
 */
#include "album/shapes/placement_guard.h"

#include <algorithm>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/double_tapa.h"
#include "album/document/logic_page.h"
#include "album/document/page.h"
#include "album/interaction/alert_dialogs.h"
#include "album/shapes/memo_num_pag_shape.h"

namespace album {

namespace {

// Margins and page edges are compared with this slack, so that a box clamped onto a margin is
// not refused for the rounding of its sum.
constexpr float kTouch = 1e-3f;

// Right and Bottom are margin widths measured from the far edges, not coordinates, hence Width -
// Right in the tests.
struct TMargins {
  float Width, Height, Left, Top, Right, Bottom;

  explicit TMargins(TPage& page)
      : Width(page.GetPageWidth()),
        Height(page.GetPageHeight()),
        Left(page.GetMarginLeft()),
        Top(page.GetMarginTop()),
        Right(page.GetMarginRight()),
        Bottom(page.GetMarginBottom()) {}

  bool Outside(float left, float top, float minX, float minY, float maxX, float maxY) const {
    return left + minX < Left - kTouch || top + minY < Top - kTouch ||
           left + maxX > Width - Right + kTouch || top + maxY > Height - Bottom + kTouch;
  }
};

// Index -1 means that the point lies in no logical page, so there is no lock to respect.
bool Editable(const TPage& page, int index) {
  return index == -1 || page.GetLogicPage(index).Editable();
}

}  // namespace

TPlacementGuard::TPlacementGuard(engine::TdtpShape& shape, const TPlacementVariant& variant,
                                 int* fitAttempts)
    : FShape(shape), FVariant(variant), FFitAttempts(fitAttempts) {}

TPlacementOutcome TPlacementGuard::Place(const TPlacementRequest& request, const TPlace& place,
                                         const TPlace& relocate) const {
  auto* document = dynamic_cast<TDocument*>(FShape.Document());
  if (Bypassed(document)) {
    ResetFitAttempts();
    place(request.Left, request.Top);
    return TPlacementOutcome::PassedThrough;
  }
  const TPlacementOutcome outcome = Decide(*document, request, place, relocate);
  if (outcome != TPlacementOutcome::Relocated) ResetFitAttempts();
  return outcome;
}

bool TPlacementGuard::Bypassed(const TDocument* document) const {
  // Counting a missing document as bypassed is what lets Place dereference the pointer afterwards.
  if (!document || document->BulkUpdate() || document->PagesRebuilding()) return true;
  return FVariant.PageNumberExempt && dynamic_cast<const TMemoNumPagShape*>(&FShape) != nullptr;
}

void TPlacementGuard::ResetFitAttempts() const {
  if (FFitAttempts) *FFitAttempts = 0;
}

TPlacementOutcome TPlacementGuard::Decide(TDocument& document, TPlacementRequest request,
                                          const TPlace& place, const TPlace& relocate) const {
  const bool copyPaste = document.UseCopyPasteManager();
  if (FVariant.Lock && !copyPaste && !FShape.AllowMove()) return TPlacementOutcome::Dropped;
  TPage* page = document.GetCurrentPage();
  if (!page) return TPlacementOutcome::Dropped;

  const TRotatedExtent e =
      TRotatedExtent::OfWholeMillimetres(request.Width, request.Height, request.Angle);
  const TMargins m(*page);
  float& left = request.Left;
  float& top = request.Top;
  // The far edges are clamped before the near ones, so a box too large for the margins ends up
  // against the left and top margins and sticks out at the other side, where the fit check drops
  // it. On a page 200 wide with a right margin of 10, a box with MaxX 50 at left 160 reaches 210,
  // past 190, and moves to 200 - 50 - 10 - 1 = 139.
  if (left + e.MaxX > m.Width - m.Right) left = m.Width - e.MaxX - m.Right - 1;
  if (top + e.MaxY > m.Height - m.Bottom) top = m.Height - e.MaxY - m.Bottom - 1;
  // MinX is negative when the turned box reaches left of its own corner: with MinX -20 and a
  // margin of 10, left becomes 30 so that the box's edge lies on the margin.
  if (left + e.MinX < m.Left) left = e.MinX >= 0 ? m.Left : m.Left - e.MinX;
  if (top + e.MinY < m.Top) top = e.MinY >= 0 ? m.Top : m.Top - e.MinY;
  if (FVariant.FitCheck && m.Outside(left, top, e.MinX, e.MinY, e.MaxX, e.MaxY))
    return TPlacementOutcome::Dropped;

  // The warning does not stop the placement, and it comes before the lock tests, so it can also
  // show for a box that is then relocated.
  CheckFold(document, *page, request, e);

  const int start = page->LogicPageIndexAt(left, top);
  if (start == -1) return TPlacementOutcome::NoLogicPage;
  const bool lifted = copyPaste && FVariant.CopyPasteLiftsNeighbours;
  if (!Editable(*page, start)) {
    if (FVariant.LockedStart == TLockedStart::Relocate || !copyPaste)
      return Relocate(document, *page, relocate);
    // ContinueUnderCopyPaste matches neither case and goes on to the checks of the far corner.
    if (FVariant.LockedStart == TLockedStart::PlaceUnderCopyPaste) {
      place(left, top);
      return TPlacementOutcome::PlacedQuietly;
    }
  }
  const int end = page->LogicPageIndexAt(left + e.MaxX, top + e.MaxY);
  // A box that starts in a locked page the copy/paste manager let it into is not pushed out of it.
  if (!lifted && end != start && !Editable(*page, end))
    left = page->GetLogicPage(end).Left() - e.MaxX;

  // The far corner of the rotated box lies in the page that its extent reaches last to the
  // right and below; ending where that locked page begins must neither move the box out of its
  // own logical page nor out of the margins.
  if (!lifted && (page->LogicPageIndexAt(left, top) != start ||
                  (FVariant.FitCheck && m.Outside(left, top, e.MinX, e.MinY, e.MaxX, e.MaxY))))
    return TPlacementOutcome::Dropped;
  place(left, top);
  return TPlacementOutcome::Placed;
}

TPlacementOutcome TPlacementGuard::Relocate(TDocument& document, TPage& page,
                                            const TPlace& relocate) const {
  // The count rises before the callback runs: the first three calls relocate, the fourth returns
  // without touching the shape. The outcome is still Relocated, so Place does not zero the count.
  if (FFitAttempts && ++*FFitAttempts > kMaxFitAttempts) return TPlacementOutcome::Relocated;
  // A position of exactly 0, 0 is taken as never placed; any other is kept, and relocate is called
  // with it.
  if (FShape.DocLeft() != 0 || FShape.DocTop() != 0) {
    relocate(FShape.DocLeft(), FShape.DocTop());
    return TPlacementOutcome::Relocated;
  }
  const TLogicPage* logic = page.FirstEditableLogicPage();
  if (!logic) throw EAlbumError("No hay ninguna página lógica");
  const bool firstPage = document.GetPage(0) == &logic->Owner();
  const float left = firstPage ? page.GetMarginLeft() + logic->Left() : logic->Left();
  relocate(left, page.GetMarginTop() + logic->Top());
  return TPlacementOutcome::Relocated;
}

bool TPlacementGuard::FoldAlertApplies(TDocument& document, bool textBoxDesignMode) const {
  // A shape whose parent is not a page gets false here, which is why CheckFold can cast the parent
  // without testing it.
  auto* parent = dynamic_cast<TPage*>(FShape.Parent());
  if (!parent || document.BulkUpdate() || document.AlertsSuppressed()) return false;
  if (parent->IsSinglePage() || dynamic_cast<TDoubleTapa*>(parent)) return false;
  const TPage* first = document.GetPage(0);
  const bool coverFirst = first && first->IsCover();
  switch (FVariant.Fold) {
    case TFoldRule::Cover:
      return coverFirst;
    case TFoldRule::TextBox:
      if (textBoxDesignMode) return false;
      if (document.TemplateVersion() >= 5) return document.Alerts().Middle;
      return coverFirst && document.GetPageCount() >= 5;
    case TFoldRule::None:
      break;
  }
  return false;
}

void TPlacementGuard::CheckFold(TDocument& document, TPage& page, const TPlacementRequest& request,
                                const TRotatedExtent& e) const {
  if (FVariant.Fold == TFoldRule::None || !FoldAlertApplies(document, request.TextBoxDesignMode))
    return;
  const float width = page.GetPageWidth(), height = page.GetPageHeight();
  bool crosses;
  // A page wider than tall folds at half its width, any other at half its height. The comparisons
  // are strict: on a page 400 wide the fold is at 200, so a box from 150 to 200 only touches it,
  // while one from 150 to 201 crosses.
  if (width > height) {
    const float fold = width / 2;
    crosses = request.Left + e.MinX < fold && fold < request.Left + e.MaxX &&
              !static_cast<TPage*>(FShape.Parent())->ApplyingTemplate();
  } else {
    const float fold = height / 2;
    crosses =
        request.Top + e.MinY < fold && fold < request.Top + e.MaxY && !page.ApplyingTemplate();
  }
  if (crosses && document.AlertDialogs()) document.AlertDialogs()->ShowFold();
}

}  // namespace album
