/*
 * Manages the page number and the bar code of one logical page. The texts and bar codes are
 * children of the owner page, which owns them; here are only pointers, which ShapeGone must clear
 * when the page loses a child. The setters store the wanted state first and then create or delete
 * the shape, and the Add methods read that stored state.
 */
#include "album/document/logic_page.h"

#include <string>

#include "album/document/page.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/memo_num_pag_shape.h"

namespace album {

TLogicPage::TLogicPage(TPage& owner, float left, float top, float width, float height)
    : FOwner(owner), FTop(top), FLeft(left), FWidth(width), FHeight(height) {}

void TLogicPage::SetBounds(float left, float top, float width, float height) {
  FLeft = left;
  FTop = top;
  FWidth = width;
  FHeight = height;
}

// An unchanged value returns early, which spares the album a renumbering.
void TLogicPage::SetEditable(bool value) {
  if (FEditable == value) return;
  FEditable = value;
  FOwner.RenumberFrom(FOwner.GetPageIndex());
}

// A page that is not editable shows an empty text, though its number is still kept.
std::string TLogicPage::NumberText() const {
  return FEditable ? std::to_string(FPageNumber) : std::string();
}

void TLogicPage::SetPageNumber(int value) {
  FPageNumber = value;
  // A number already printed would otherwise show the old value on screen and in renders.
  if (FNumberShape && FNumberShape->Text() != NumberText()) FNumberShape->SetText(NumberText());
}

// The mode is remembered even on a cover, which gets no number shape. Mode 0 deletes the shape and
// kNumberBottomCenter creates it when needed; other modes are only stored.
void TLogicPage::SetShowPageNumber(uint8_t mode) {
  FNumberMode = mode;
  if (FOwner.IsCover()) return;
  if (mode == 0 && FNumberShape) DeleteFromPage(FNumberShape);
  if (mode != kNumberBottomCenter) return;
  if (!FNumberShape) AddNumberShape();
  FNumberShape->SetVisible(true);
}

void TLogicPage::AddNumberShape() {
  auto memo = std::make_unique<TMemoNumPagShape>();
  TMemoNumPagShape& number = *memo;
  // The reference stays good after the move below, since only ownership passes to the page.
  number.SetText(NumberText());
  number.SetAlignment(TMemoNumPagShape::taCenter);
  FNumberShape = &number;
  FOwner.AddShape(std::move(memo));
  number.SetFontHeight(FHeight / 40);
  // The box is a tenth of the page wide and a fortieth high, centred above the bottom margin. A
  // page of 200 x 280 at 0, 0 with a margin of 10 gives a box of 20 x 7 at left 90 and top 263.
  number.SetDocBounds(FLeft + (FWidth - FWidth / 10) / 2,
                      FTop + FHeight - FHeight / 40 - FOwner.GetMarginBottom(), FWidth / 10,
                      FHeight / 40);
  number.SetAllowEdit(false);
  number.SetAllowResize(false);
  number.SetAllowMove(false);
  number.SetAllowRotate(false);
  number.SetAllowSelect(false);
}

// The last child is the front one. The pointer is held in a local and set again at the end,
// because taking the shape off the page may clear FNumberShape through ShapeGone.
void TLogicPage::BringNumberToFront() {
  TMemoNumPagShape* number = FNumberShape;
  if (!number || FOwner.IndexOfShape(number) == FOwner.GetShapeCount() - 1) return;
  std::unique_ptr<engine::TdtpShape> taken = FOwner.ExtractShape(number);
  FOwner.InsertShape(FOwner.GetShapeCount(), std::move(taken));
  FNumberShape = number;
}

void TLogicPage::SetBarcode(const TBarcodeRecord& record) {
  // Stored before the checks: a page that is not editable keeps the record too, and
  // AddBarcodeShape takes its bounds from it.
  FBarcode = record;
  if (!FEditable) return;
  if (!record.Visible) {
    if (FBarcodeShape) DeleteFromPage(FBarcodeShape);
    return;
  }
  if (!FBarcodeShape) AddBarcodeShape();
  FBarcodeShape->SetVisible(true);
}

void TLogicPage::AddBarcodeShape() {
  auto made = std::make_unique<TBarcodeShape>();
  TBarcodeShape& barcode = *made;
  FBarcodeShape = &barcode;
  FOwner.AddShape(std::move(made));
  barcode.ClearContent();
  barcode.SetDocBounds(FBarcode.Left, FBarcode.Top, FBarcode.Width, FBarcode.Height);
  barcode.SetAllowEdit(false);
  barcode.SetAllowResize(false);
  barcode.SetAllowMove(false);
  barcode.SetAllowRotate(false);
  barcode.SetAllowSelect(false);
  barcode.SetFixedContent(true);
  barcode.SetFixedParams(true);
}

// The shape may already be gone from the page, so the index is checked. The call to ShapeGone
// after the deletion is harmless, as it compares addresses and does not follow the pointer.
void TLogicPage::DeleteFromPage(engine::TdtpShape* shape) {
  const int index = FOwner.IndexOfShape(shape);
  if (index >= 0) FOwner.DeleteShape(index);
  ShapeGone(shape);
}

void TLogicPage::ShapeGone(const engine::TdtpShape* shape) {
  if (shape == FNumberShape) FNumberShape = nullptr;
  if (shape == FBarcodeShape) FBarcodeShape = nullptr;
}

}  // namespace album
