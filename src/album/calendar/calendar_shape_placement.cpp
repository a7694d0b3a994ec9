#include "album/calendar/calendar_shape.h"

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/logic_page.h"
#include "album/document/page.h"
#include "album/shapes/rotated_extent.h"

namespace album {
namespace {

// A box touching a page's edge is not inside it.
constexpr float kTouch = 1e-3f;

bool Overlaps(const TLogicPage& logic, float left, float top, float right, float bottom) {
  return logic.Left() < right - kTouch && left < logic.Left() + logic.Width() - kTouch &&
         logic.Top() < bottom - kTouch && top < logic.Top() + logic.Height() - kTouch;
}

// The first logical page the customer may not edit that the box covers; nullptr when none.
const TLogicPage* LockedPageUnder(const TPage& page, float left, float top,
                                  const TRotatedExtent& e) {
  for (int i = 0; i < page.GetLogicPagesCnt(); ++i) {
    const TLogicPage& logic = page.GetLogicPage(i);
    if (!logic.Editable() &&
        Overlaps(logic, left + e.MinX, top + e.MinY, left + e.MaxX, top + e.MaxY))
      return &logic;
  }
  return nullptr;
}

}  // namespace

void TCalendarShape::SetDocBounds(float left, float top, float width, float height) {
  TDocument* document = AlbumDocument();
  if (!document || document->BulkUpdate() || document->PagesRebuilding()) {
    engine::TdtpEffectShape::SetDocBounds(left, top, width, height);
    return;
  }
  if (!document->UseCopyPasteManager() && !AllowMove()) return;
  if (PlaceInside(left, top, width, height))
    engine::TdtpEffectShape::SetDocBounds(left, top, width, height);
}

// Moves (left, top) so that the rotated box lies inside the margins of the current page and
// off the logical pages that may not be edited; false when the bounds are to stay as they are.
bool TCalendarShape::PlaceInside(float& left, float& top, float width, float height) {
  TDocument& document = *AlbumDocument();
  TPage* page = document.GetCurrentPage();
  if (!page) return true;
  const TRotatedExtent e = TRotatedExtent::OfWholeMillimetres(width, height, DocAngle());
  const float pw = page->GetPageWidth(), ph = page->GetPageHeight();
  const float ml = page->GetMarginLeft(), mt = page->GetMarginTop();
  const float mr = page->GetMarginRight(), mb = page->GetMarginBottom();
  if (left + e.MaxX > pw - mr) left = pw - e.MaxX - mr;
  if (top + e.MaxY > ph - mb) top = ph - e.MaxY - mb;
  if (left + e.MinX < ml) left = e.MinX >= 0 ? ml : ml - e.MinX;
  if (top + e.MinY < mt) top = e.MinY >= 0 ? mt : mt - e.MinY;
  const auto outsideMargins = [&] {
    return left + e.MinX < ml - kTouch || top + e.MinY < mt - kTouch ||
           left + e.MaxX > pw - mr + kTouch || top + e.MaxY > ph - mb + kTouch;
  };
  if (outsideMargins()) return false;
  const int a = page->LogicPageIndexAt(left, top);
  if (a == -1) return false;
  const TLogicPage& start = page->GetLogicPage(a);
  if (!start.Editable()) {
    PlaceOnFirstEditableLogicPage(*page, width, height);
    return false;
  }
  // A box reaching into a locked page on its right ends where that page begins.
  if (const TLogicPage* locked = LockedPageUnder(*page, left, top, e);
      locked && locked->Left() >= start.Left() + start.Width() - kTouch)
    left = locked->Left() - e.MaxX;
  return !outsideMargins() && !LockedPageUnder(*page, left, top, e);
}

void TCalendarShape::PlaceOnFirstEditableLogicPage(TPage& page, float width, float height) {
  if (DocLeft() != 0 || DocTop() != 0) {
    engine::TdtpEffectShape::SetDocBounds(DocLeft(), DocTop(), width, height);
    return;
  }
  const TLogicPage* logic = page.FirstEditableLogicPage();
  if (!logic) throw EAlbumError("No hay ninguna página lógica");
  const float mt = page.GetMarginTop();
  const bool firstPage = AlbumDocument()->GetPage(0) == &page;
  const float left = firstPage ? page.GetMarginLeft() + logic->Left() : logic->Left();
  engine::TdtpEffectShape::SetDocBounds(left, mt + logic->Top(), width, height);
}

}  // namespace album
