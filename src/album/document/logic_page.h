#pragma once

#include <cstdint>
#include <string>

#include "album/document/barcode_record.h"
#include "packages/logic_page.h"

namespace engine {
class TdtpShape;
}

namespace album {

class TPage;
class TMemoNumPagShape;
class TBarcodeShape;

// A printed page inside a physical page: the whole page, or one half of a spread. It keeps its
// editable flag, its number, and the page-number text and bar code it put on its page (children
// of the page; only pointed to here).
class TLogicPage : public packages::TLogicPage {
 public:
  // Page-number mode that puts the number at the bottom centre (0: no number).
  static constexpr uint8_t kNumberBottomCenter = 3;

  explicit TLogicPage(TPage& owner) : FOwner(owner) {}
  TLogicPage(TPage& owner, float left, float top, float width, float height);
  TLogicPage(const TLogicPage&) = delete;
  TLogicPage& operator=(const TLogicPage&) = delete;

  TPage& Owner() const { return FOwner; }
  float Left() const { return FLeft; }
  float Top() const { return FTop; }
  float Width() const { return FWidth; }
  float Height() const { return FHeight; }
  void SetBounds(float left, float top, float width, float height);

  bool Editable() const override { return FEditable; }
  // A change renumbers the album from the owner on.
  void SetEditable(bool value);
  bool GetVirtualCover() const { return FVirtualCover; }
  void SetVirtualCover(bool value) { FVirtualCover = value; }

  int PageNumber() const { return FPageNumber; }
  // Keeps a page-number text already on the page in step with the number.
  void SetPageNumber(int value);
  uint8_t NumberMode() const { return FNumberMode; }
  TMemoNumPagShape* NumberShape() const { return FNumberShape; }
  void SetShowPageNumber(uint8_t mode);
  void BringNumberToFront();

  const TBarcodeRecord& Barcode() const { return FBarcode; }
  TBarcodeShape* BarcodeShape() const { return FBarcodeShape; }
  void SetBarcode(const TBarcodeRecord& record);

  // A page read back from its XML hands its logical pages the texts and bar codes they had.
  void Adopt(TMemoNumPagShape& number) { FNumberShape = &number; }
  void Adopt(TBarcodeShape& barcode) { FBarcodeShape = &barcode; }
  // The page lost the child: a pointer to it is dropped.
  void ShapeGone(const engine::TdtpShape* shape);

 private:
  std::string NumberText() const;
  void AddNumberShape();
  void AddBarcodeShape();
  void DeleteFromPage(engine::TdtpShape* shape);

  TPage& FOwner;
  float FTop = 0;
  float FLeft = 0;
  float FWidth = 0;
  float FHeight = 0;
  bool FEditable = true;
  bool FVirtualCover = false;
  int FPageNumber = 0;
  TMemoNumPagShape* FNumberShape = nullptr;
  uint8_t FNumberMode = 0;
  TBarcodeRecord FBarcode;
  TBarcodeShape* FBarcodeShape = nullptr;
};

}  // namespace album
