#include "album/shapes/frame_placement.h"

#include <filesystem>
#include <typeinfo>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/interaction/alert_dialogs.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/frame_alerts.h"

namespace album {

namespace {

struct TMargins {
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// Semi-transparent margins may be covered up to the page's edge.
TMargins ClampMargins(TPage& page, const TDocument& document) {
  if (document.SemiTranspMargins()) return {};
  return {page.GetMarginLeft(), page.GetMarginTop(), page.GetMarginRight(), page.GetMarginBottom()};
}

bool Overlaps(const platform::TFloatRect& part, const TLogicPage& page) {
  return part.Left < page.Left() + page.Width() && page.Left() < part.Right &&
         part.Top < page.Top() + page.Height() && page.Top() < part.Bottom;
}

}  // namespace

// A frame is placed on its own page; one that lies on none yet goes to the current page. A
// frame read into another page than the one the editor shows keeps to that page's size.
TFramePlacement::TFramePlacement(TBitmapShape& frame)
    : FFrame(frame),
      FDocument(dynamic_cast<TDocument*>(frame.Document())),
      FPage(frame.GetPage() ? frame.GetPage()
            : FDocument     ? FDocument->GetCurrentPage()
                            : nullptr) {}

void TFramePlacement::SetDocBounds(float left, float top, float width, float height) {
  const float angle = FFrame.DocAngle();
  const TEntry entry = Entry();
  if (entry != TEntry::Rules) {
    if (entry == TEntry::AsGiven) Place(left, top, width, height, angle);
    return;
  }
  const TRotatedExtent extent = TRotatedExtent::Of(width, height, angle);
  if (!Clamp(extent, left, top)) return;
  ShowAlerts(extent, left, top);
  const int home = FPage->LogicPageIndexAt(left, top);
  if (home >= 0) {
    const TLogicPage& page = FPage->GetLogicPage(home);
    if (!page.Editable()) {
      if (InEditor())
        MoveToFirstEditable(width, height);
      else
        Place(left, top, width, height, angle);
      return;
    }
    if (ReachesLockedPage(page, extent, left, top)) return;
    Place(left, top, width, height, angle);
  }
  Placed();
}

// Outside the editor (templates, automatic filling) the logical pages do not restrict a turn.
void TFramePlacement::SetDocBoundsAngle(float left, float top, float width, float height,
                                        float angle) {
  const TEntry entry = Entry();
  if (entry != TEntry::Rules) {
    if (entry == TEntry::AsGiven) Place(left, top, width, height, angle);
    return;
  }
  const TRotatedExtent extent = TRotatedExtent::Of(width, height, angle);
  if (!Clamp(extent, left, top)) return;
  const int home = FPage->LogicPageIndexAt(left, top);
  if (home < 0) return;
  if (InEditor()) {
    const TLogicPage& page = FPage->GetLogicPage(home);
    if (!page.Editable()) {
      MoveToFirstEditable(width, height);
      return;
    }
    if (ReachesLockedPage(page, extent, left, top)) return;
  }
  Place(left, top, width, height, angle);
}

TFramePlacement::TEntry TFramePlacement::Entry() const {
  const std::type_info& kind = typeid(FFrame);
  if (!FDocument || FDocument->BulkUpdate() || FDocument->PagesRebuilding() ||
      FDocument->UndoRedoBusy() || kind == typeid(TBackGround) || kind == typeid(TBarcodeShape))
    return TEntry::AsGiven;
  if (InEditor() && !FFrame.AllowMove()) return TEntry::Ignored;
  return FPage ? TEntry::Rules : TEntry::AsGiven;
}

bool TFramePlacement::InEditor() const { return !FDocument->UseCopyPasteManager(); }

// The right and bottom clamps leave one millimetre more, as frames always were placed.
bool TFramePlacement::Clamp(const TRotatedExtent& extent, float& left, float& top) const {
  const TMargins margins = ClampMargins(*FPage, *FDocument);
  const float width = FPage->GetPageWidth(), height = FPage->GetPageHeight();
  if (left + extent.MaxX > width - margins.Right) left = width - extent.MaxX - margins.Right - 1;
  if (top + extent.MaxY > height - margins.Bottom) top = height - extent.MaxY - margins.Bottom - 1;
  if (left + extent.MinX < margins.Left)
    left = extent.MinX >= 0 ? margins.Left : margins.Left - extent.MinX;
  if (top + extent.MinY < margins.Top)
    top = extent.MinY >= 0 ? margins.Top : margins.Top - extent.MinY;
  return Fits(extent, left, top);
}

bool TFramePlacement::Fits(const TRotatedExtent& extent, float left, float top) const {
  const TMargins margins = ClampMargins(*FPage, *FDocument);
  return left + extent.MaxX <= FPage->GetPageWidth() - margins.Right &&
         top + extent.MaxY <= FPage->GetPageHeight() - margins.Bottom &&
         left + extent.MinX >= margins.Left && top + extent.MinY >= margins.Top;
}

void TFramePlacement::ShowAlerts(const TRotatedExtent& extent, float left, float top) {
  IAlertDialogs* dialogs = FDocument->AlertDialogs();
  if (!dialogs || TBitmapShape::DesignMode() || !FFrame.GetPage() ||
      !TFrameAlerts::MayAlert(FFrame, *FDocument) || !FrameHoldsPhoto())
    return;
  const platform::TFloatRect box = TFrameAlerts::BoxAt(left, top, extent);
  if (!FPage->IsSinglePage() && !FPage->IsCover() && TFrameAlerts::FoldAlertOn(*FDocument) &&
      !FPage->ApplyingTemplate() && TFrameAlerts::CrossesFold(*FPage, box))
    dialogs->ShowFold();
  if (TFrameAlerts::MarginsAlertOn(*FDocument) && !FPage->ApplyingTemplate() &&
      TFrameAlerts::LeavesMargins(*FPage, box))
    dialogs->ShowMargins();
}

bool TFramePlacement::FrameHoldsPhoto() const {
  std::error_code error;
  return !FFrame.GetEmpty() &&
         (FFrame.HasPicture() || std::filesystem::exists(FFrame.FileName(), error));
}

// Any part of the turned frame right of or below its top-left logical page that lies in a
// logical page the user may not edit refuses the bounds; this also keeps the bottom-right
// corner out of such a page.
bool TFramePlacement::ReachesLockedPage(const TLogicPage& home, const TRotatedExtent& extent,
                                        float left, float top) const {
  const platform::TFloatRect box = TFrameAlerts::BoxAt(left, top, extent);
  const float homeRight = home.Left() + home.Width(), homeBottom = home.Top() + home.Height();
  const platform::TFloatRect right{homeRight, box.Top, box.Right, box.Bottom};
  const platform::TFloatRect below{box.Left, homeBottom, box.Right, box.Bottom};
  for (int i = 0; i < FPage->GetLogicPagesCnt(); ++i) {
    const TLogicPage& page = FPage->GetLogicPage(i);
    if (page.Editable()) continue;
    if ((!right.IsEmpty() && Overlaps(right, page)) || (!below.IsEmpty() && Overlaps(below, page)))
      return true;
  }
  return false;
}

// A frame dropped on a logical page the user may not edit keeps its place unless it sits at
// the page origin, where it goes to the first one the user may edit.
void TFramePlacement::MoveToFirstEditable(float width, float height) {
  const float angle = FFrame.DocAngle();
  if (FFrame.DocLeft() != 0 || FFrame.DocTop() != 0) {
    Place(FFrame.DocLeft(), FFrame.DocTop(), width, height, angle);
    return;
  }
  const TLogicPage* first = FPage->FirstEditableLogicPage();
  if (!first) throw EAlbumError("No hay ninguna página lógica");
  const float margin = FPage->GetPageIndex() == 0 ? FPage->GetMarginLeft() : 0;
  Place(first->Left() + margin, first->Top() + FPage->GetMarginTop(), width, height, angle);
}

void TFramePlacement::Place(float left, float top, float width, float height, float angle) {
  FFrame.engine::TdtpBitmapShape::SetDocBoundsAngle(left, top, width, height, angle);
}

void TFramePlacement::Placed() {
  if (typeid(FFrame) == typeid(TClipartShape)) FFrame.StoreAspectRatio();
  if (FFrame.OnGeometryChanged) FFrame.OnGeometryChanged(&FFrame);
}

}  // namespace album
