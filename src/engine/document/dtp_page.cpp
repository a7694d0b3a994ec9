/*
 * Gives a page its effective settings and paints its layers. A page either follows the document's
 * defaults or keeps values of its own: the getters choose between the two, and changing an own
 * value first copies the defaults into the page. Page data is loaded on first need through the
 * document, which may be absent, so code that asks the document has an answer for that case.
 * Painting runs from the paper or a checkerboard through the background image and the document's
 * handler to the screen marks; the foreground handler is a separate step for after the shapes. The
 * XML code stores own values only for pages that do not follow the defaults.
 */
#include "engine/document/dtp_page.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/canvas32.h"
#include "engine/pixels/round_int.h"
#include "engine/raster/xml_bitmaps.h"
#include "engine/shapes/shape_document.h"
#include "engine/storage/xml_values.h"
#include "platform/delphi_math.h"
#include "platform/number_text.h"
#include "platform/resamplers.h"

namespace engine {

using platform::TBitmap32;
using platform::TColor32;
using platform::TFloatPoint;
using platform::TRect;

// Widths and heights in millimetres, upright. Custom starts out with the size of A4.
const std::array<TPaperSizeInfoRec, 8> kPaperSizes{{{"A3", 297, 420},
                                                    {"A4", 210, 297},
                                                    {"A5", 148, 210},
                                                    {"Letter", 215.9f, 279.4f},
                                                    {"Tabloid", 279.4f, 431.7f},
                                                    {"Legal", 215.9f, 355.6f},
                                                    {"Executive", 184.1f, 266.7f},
                                                    {"Custom", 210, 297}}};

namespace {

// A tiled background image is taken as 150 dots per inch.
constexpr double kTileDotsPerMm = 5.9055118110236220473;
constexpr TColor32 kCheckerDark = 0xFFB0B0B0;
constexpr int kCheckerSquare = 8;

// Forces full alpha, so a fill with the result covers what was there.
TColor32 Opaque(platform::TColor color) { return platform::ColorToColor32(color) | 0xFF000000u; }

// Rectangles that do not meet give a result whose right or bottom lies before its left or top;
// loops over it then run zero times.
TRect Intersect(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

// The part of r inside the bitmap becomes a checkerboard anchored at r's top-left, white first.
void PaintCheckerboard(TBitmap32& bitmap, const TRect& r) {
  const TRect area = Intersect(r, bitmap.BoundsRect());
  for (int y = area.Top; y < area.Bottom; ++y) {
    TColor32* row = bitmap.ScanLine(y);
    // Counted from r and not from the clipped area, so the pattern stays in place when only part
    // of the page is visible. Pixel 9,3 from the corner has 1 + 0 = 1, odd and dark; pixel 10,10
    // has 1 + 1 = 2, even and white.
    const int rowParity = (y - r.Top) / kCheckerSquare;
    for (int x = area.Left; x < area.Right; ++x)
      row[x] =
          ((x - r.Left) / kCheckerSquare + rowParity) % 2 == 0 ? platform::clWhite32 : kCheckerDark;
  }
}

// Runs a document paint handler on the bitmap, whose alpha the handler's canvas sees inverted.
template <typename Paint>
void WithInvertedAlpha(TBitmap32& bitmap, Paint paint) {
  InvertAlpha(&bitmap);
  TCanvas32 canvas(bitmap);
  paint(canvas);
  // The second inversion restores the alpha of the pixels that the handler left alone.
  InvertAlpha(&bitmap);
}

}  // namespace

TdtpPage::TdtpPage() {
  SetDocSize(210, 297);
  // The curbs leave one unit free at the right and bottom, where PaintPageFrame draws the page's
  // shadow.
  SetCurbs(0, 0, 1, 1);
  // Setting up is no change.
  TdtpShape::SetModified(false);
  FThumbnailStale = false;
  // OnChange makes the page leave the document's defaults; OnChanged repaints it with the new
  // picture. Both are connected last, after the page has its initial state.
  FBackground.OnChange = [this](TdtpResource&) { BackgroundChanging(); };
  FBackground.OnChanged = [this](TdtpResource&) { BackgroundChanged(); };
}

TdtpPage::~TdtpPage() {
  // The handlers capture this page, so they are cut off before the background member is destroyed
  // and could call into a page that is half gone.
  FBackground.OnChange = nullptr;
  FBackground.OnChanged = nullptr;
}

// Null both without a document and with a document that does not offer the page interface. Callers
// have to test for it.
IPageDocument* TdtpPage::PageDocument() const { return dynamic_cast<IPageDocument*>(Document()); }

void TdtpPage::BackgroundChanging() {
  // The resource reports the change once it holds the new picture: the page keeps that one
  // rather than the document's default.
  SetDefaultPage(false, false);
  Changed();
}

void TdtpPage::BackgroundChanged() {
  Refresh();
  Changed();
}

// --- state ---

void TdtpPage::SetDocument(IShapeDocument* document) {
  TdtpShape::SetDocument(document);
  // The background belongs to the same document as the page, so its owner has to follow each
  // change; it becomes null when the page is detached.
  FBackground.SetOwner(dynamic_cast<IResourceOwner*>(document));
}

void TdtpPage::SetModified(bool value) {
  TdtpShape::SetModified(value);
  // Clearing the modified state leaves the thumbnail stale, since saving a page does not redraw
  // its picture.
  if (value) FThumbnailStale = true;
}

void TdtpPage::SetDocBoundsAngle(float left, float top, float width, float height, float angle) {
  TdtpShape::SetDocBoundsAngle(left, top, width, height, angle);
  IPageDocument* document = PageDocument();
  // Only the current page determines the scrollable extent, and printing must not move the view.
  // UpdateExtent positions the page in turn; its own flag stops a nested call from running again.
  if (document && document->IsCurrentPage(this) && !document->IsPrinting())
    document->UpdateExtent();
}

void TdtpPage::SetPosition(float left, float top) { StoreDocPosition(left, top); }

void TdtpPage::EnsureLoaded() {
  if (FLoaded) return;
  IPageDocument* document = PageDocument();
  // Without a document the page stays unloaded, so a later call can still load it once it has one.
  if (!document) return;
  // Set first: reading the page asks for its values again.
  FLoaded = true;
  document->LoadPage(this);
}

int TdtpPage::GetPageIndex() const {
  const IPageDocument* document = PageDocument();
  // The index is -1 without a document.
  return document ? document->IndexOfPage(this) : -1;
}

void TdtpPage::GetDefaultName(std::string& name) const {
  name = Name();
  if (!name.empty()) return;
  char text[32];
  // Names count from 1: the page at index 0 becomes "Page 1".
  std::snprintf(text, sizeof text, "Page %d", GetPageIndex() + 1);
  name = text;
}

void TdtpPage::GetResourceNames(std::vector<std::string>& names) const {
  FBackground.GetArchiveNames(names);
  TdtpShape::GetResourceNames(names);
}

bool TdtpPage::GetShowMargins() const {
  const IPageDocument* document = PageDocument();
  return document && document->ShowMargins();
}

THelperMethod TdtpPage::GetHelperMethod() const {
  const IPageDocument* document = PageDocument();
  return document ? document->HelperMethod() : hmNone;
}

TViewStyle TdtpPage::GetViewStyle() const {
  const IPageDocument* document = PageDocument();
  return document ? document->ViewStyle() : vsNormal;
}

// --- effective values ---

bool TdtpPage::GetIsDefaultPage() {
  // The flag is part of the page's stored data, so it means nothing until the page has been read.
  EnsureLoaded();
  return FIsDefaultPage;
}

// A page without a document has no defaults to follow and uses its own fields even when the flag
// is set.
bool TdtpPage::UsesDefaults() { return GetIsDefaultPage() && PageDocument(); }

// This getter and those after it return the effective value. The fields hold only the page's own
// values, which do not count while the page follows the defaults.
float TdtpPage::GetMarginLeft() {
  return UsesDefaults() ? PageDocument()->DefaultMarginLeft() : FMarginLeft;
}
float TdtpPage::GetMarginTop() {
  return UsesDefaults() ? PageDocument()->DefaultMarginTop() : FMarginTop;
}
float TdtpPage::GetMarginRight() {
  return UsesDefaults() ? PageDocument()->DefaultMarginRight() : FMarginRight;
}
float TdtpPage::GetMarginBottom() {
  return UsesDefaults() ? PageDocument()->DefaultMarginBottom() : FMarginBottom;
}
float TdtpPage::GetGridSize() {
  return UsesDefaults() ? PageDocument()->DefaultGridSize() : FGridSize;
}
platform::TColor TdtpPage::GetGridColor() {
  return UsesDefaults() ? PageDocument()->DefaultGridColor() : FGridColor;
}
platform::TColor TdtpPage::GetPageColor() {
  return UsesDefaults() ? PageDocument()->DefaultPageColor() : FPageColor;
}
bool TdtpPage::GetBackgroundTiled() {
  return UsesDefaults() ? PageDocument()->DefaultBackgroundTiled() : FBackgroundTiled;
}
// May return the document's shared resource, so a change made through this pointer would reach
// each page that uses the default. Callers also have to allow for null.
TdtpBitmapResource* TdtpPage::GetBackgroundResource() {
  return UsesDefaults() ? PageDocument()->DefaultBackground() : &FBackground;
}

void TdtpPage::SetMargin(float& field, float value, float effective) {
  // Compares with the effective value: on a default page, setting a margin to what the default
  // already gives keeps the page a default page.
  if (value == effective) return;
  // Must come before the assignment, because it copies all the defaults into the page. With
  // default margins of 10, setting the left one to 15 leaves 15, 10, 10, 10; the other way round
  // the 15 would be overwritten.
  SetIsDefaultPage(false);
  field = value;
  Refresh();
  Changed();
}

void TdtpPage::SetMarginLeft(float value) { SetMargin(FMarginLeft, value, GetMarginLeft()); }
void TdtpPage::SetMarginTop(float value) { SetMargin(FMarginTop, value, GetMarginTop()); }
void TdtpPage::SetMarginRight(float value) { SetMargin(FMarginRight, value, GetMarginRight()); }
void TdtpPage::SetMarginBottom(float value) { SetMargin(FMarginBottom, value, GetMarginBottom()); }

void TdtpPage::SetIsDefaultPage(bool value) { SetDefaultPage(value, true); }

void TdtpPage::SetDefaultPage(bool value, bool copyBackground) {
  IPageDocument* document = PageDocument();
  // Without a document the flag cannot be changed here. The GetIsDefaultPage call also loads the
  // page first, so that loading does not overwrite the new flag afterwards.
  if (!document || value == GetIsDefaultPage()) return;
  FIsDefaultPage = value;
  if (value) {
    // A default page takes over the document's size at once, since size is stored in the page and
    // not looked up like the margins.
    SetPageWidth(document->DefaultPageWidth());
    SetPageHeight(document->DefaultPageHeight());
    document->RepaintControl();
    Changed();
  } else {
    TakeDefaults(*document, copyBackground);
  }
}

// The page size is not copied: a default page already has the document's size, which
// ResizeDefaultPages keeps up to date.
void TdtpPage::TakeDefaults(IPageDocument& document, bool copyBackground) {
  FMarginLeft = document.DefaultMarginLeft();
  FMarginTop = document.DefaultMarginTop();
  FMarginRight = document.DefaultMarginRight();
  FMarginBottom = document.DefaultMarginBottom();
  FGridColor = document.DefaultGridColor();
  FGridSize = document.DefaultGridSize();
  FPageColor = document.DefaultPageColor();
  TdtpBitmapResource* background = document.DefaultBackground();
  // Skipped when the page is just receiving a picture of its own, which the default would
  // otherwise replace. The flag is already false here, so a change report from this assignment
  // finds SetDefaultPage with nothing to do.
  if (copyBackground && background) FBackground.Assign(*background);
  FBackgroundTiled = document.DefaultBackgroundTiled();
}

void TdtpPage::SnapPoint(TFloatPoint p, TFloatPoint& out) const {
  // Reading the grid may load the page, which is not a visible change.
  const float grid = const_cast<TdtpPage*>(this)->GetGridSize();
  out = p;
  // Written this way round so that a grid that is not a number also leaves the point as it is,
  // along with zero and negative ones.
  if (!(grid > 0)) return;
  // Goes to the nearest grid line: with a grid of 5, 12.4 / 5 = 2.48 rounds to 2 and gives 10.
  out.X = static_cast<float>(grid * platform::DelphiRound(p.X / grid));
  out.Y = static_cast<float>(grid * platform::DelphiRound(p.Y / grid));
}

// --- thumbnail ---

void TdtpPage::SetThumbnail(const TBitmap32* bitmap) {
  // The page keeps a copy, so the caller's bitmap stays the caller's. Null drops the present
  // thumbnail.
  FThumbnail = bitmap ? std::make_unique<TBitmap32>(*bitmap) : nullptr;
  FThumbnailStale = false;
}

void TdtpPage::UpdateThumbnail() {
  GetThumbnail();
  if (IPageDocument* document = PageDocument()) document->DoPageChanged(this);
}

// --- XML ---

void TdtpPage::SaveToXml(pugi::xml_node node) {
  // Asking for the flag loads the page first, so an unread page is not saved with its initial
  // values.
  const bool own = !GetIsDefaultPage();
  WriteBool(node, "IsDefaultPage", !own, true);
  if (own) SaveOwnValues(node);
  TdtpShape::SaveToXml(node);
}

void TdtpPage::SaveOwnValues(pugi::xml_node node) {
  // The fallback values given here match those in LoadOwnValues. Change them in both places or
  // values would differ after saving and loading.
  WriteFloat(node, "MarginLeft", FMarginLeft, 0);
  WriteFloat(node, "MarginTop", FMarginTop, 0);
  WriteFloat(node, "MarginRight", FMarginRight, 0);
  WriteFloat(node, "MarginBottom", FMarginBottom, 0);
  WriteFloat(node, "GridSize", FGridSize, 0);
  WriteColor(node, "GridColor", platform::ColorToRGB(FGridColor), 0);
  WriteColor(node, "PageColor", platform::ColorToRGB(FPageColor), 0xFFFFFF);
  // Written without a fallback value, because no fixed size could stand for an absent one; the
  // loader then keeps the size read with the shape.
  WriteString(node, "PageWidth", platform::FloatToXmlText(GetPageWidth()));
  WriteString(node, "PageHeight", platform::FloatToXmlText(GetPageHeight()));
  if (!FBackground.IsEmpty()) FBackground.SaveToXml(AddNode(node, "BackgroundImage"));
  WriteBool(node, "BackgroundTiled", FBackgroundTiled, false);
}

void TdtpPage::LoadFromXml(pugi::xml_node node) {
  TdtpShape::LoadFromXml(node);
  LoadOwnValues(node);
  // Comes last, because setting values while reading can mark the page modified and its thumbnail
  // stale.
  FThumbnailStale = false;
}

void TdtpPage::LoadOwnValues(pugi::xml_node node) {
  // Set directly, because SetDefaultPage would copy the document's defaults or resize the page in
  // the middle of reading. For a default page the fields below usually get their fallback values,
  // which the getters do not use.
  FIsDefaultPage = ReadBool(node, "IsDefaultPage", true);
  FMarginLeft = static_cast<float>(ReadFloat(node, "MarginLeft", 0));
  FMarginTop = static_cast<float>(ReadFloat(node, "MarginTop", 0));
  FMarginRight = static_cast<float>(ReadFloat(node, "MarginRight", 0));
  FMarginBottom = static_cast<float>(ReadFloat(node, "MarginBottom", 0));
  FGridSize = static_cast<float>(ReadFloat(node, "GridSize", 0));
  FGridColor = ReadColor(node, "GridColor", 0);
  FPageColor = ReadColor(node, "PageColor", 0xFFFFFF);
  // An absent size keeps the one read with the shape rather than collapsing the page to 0.
  if (FindNode(node, "PageWidth"))
    SetPageWidth(static_cast<float>(ReadFloat(node, "PageWidth", 0)));
  if (FindNode(node, "PageHeight"))
    SetPageHeight(static_cast<float>(ReadFloat(node, "PageHeight", 0)));
  LoadBackground(node);
  FBackgroundTiled = ReadBool(node, "BackgroundTiled", false);
}

void TdtpPage::LoadBackground(pugi::xml_node node) {
  const pugi::xml_node image = FindNode(node, "BackgroundImage");
  if (!image) return;
  // Two forms of the image are accepted: a node without SourceSize is read by the resource itself,
  // one with it is read as a bitmap and handed over.
  if (!FindNode(image, "SourceSize")) {
    FBackground.LoadFromXml(image);
    return;
  }
  std::unique_ptr<TBitmap32> bitmap;
  ReadBitmap32FromXml(node, "BackgroundImage", bitmap);
  FBackground.SetBitmap(bitmap.get());
}

// --- painting ---

TRect TdtpPage::DeviceRect() const {
  const platform::TPoint a = LocalToDevicePoint({0, 0});
  const platform::TPoint b = LocalToDevicePoint({DocWidth(), DocHeight()});
  return {a.X, a.Y, b.X, b.Y};
}

void TdtpPage::PaintDIB(TBitmap32& bitmap, const TdtpPaintInfo& info) {
  const TRect r = DeviceRect();
  // The checkerboard replaces the paper, background image included, and only on screen; printing
  // and other output get the real paper.
  if (info.Mode != dtScreen || GetHelperMethod() != hmPattern)
    PaintPaper(bitmap, info, r);
  else
    PaintCheckerboard(bitmap, r);
  // The handler draws over the paper but under the grid and margin marks, and for other output
  // than the screen as well.
  IPageDocument* document = PageDocument();
  if (document && document->HasPaintBackground())
    WithInvertedAlpha(bitmap, [&](TCanvas32& canvas) { document->DoPaintBackground(canvas, r); });
  if (info.Mode == dtScreen) PaintScreenMarks(bitmap, r);
}

void TdtpPage::PaintForeground(TBitmap32& bitmap, const TdtpPaintInfo&) {
  IPageDocument* document = PageDocument();
  if (!document || !document->HasPaintForeground()) return;
  const TRect r = DeviceRect();
  WithInvertedAlpha(bitmap, [&](TCanvas32& canvas) { document->DoPaintForeground(canvas, r); });
}

void TdtpPage::PaintPaper(TBitmap32& bitmap, const TdtpPaintInfo& info, const TRect& r) {
  // Transparent output leaves the paper out but still gets the background image.
  if (info.Mode != dtTransparent) bitmap.FillRectS(r, Opaque(GetPageColor()));
  PaintBackgroundImage(bitmap, info, r);
}

void TdtpPage::PaintBackgroundImage(TBitmap32& bitmap, const TdtpPaintInfo& info, const TRect& r) {
  TdtpBitmapResource* resource = GetBackgroundResource();
  if (!resource || resource->IsEmpty()) return;
  const bool tiled = GetBackgroundTiled();
  // Access must be ended on each way out, so the handler below repeats EndAccess before
  // rethrowing.
  resource->BeginAccess();
  try {
    if (TBitmap32* image = resource->GetBitmap(); image && !image->Empty()) {
      // The image may be the document's default, shared between pages, so its resampler and draw
      // mode are set for each painting and not taken as they were left.
      image->SetResampler(info.Resampler ? info.Resampler->Clone() : nullptr);
      image->SetDrawMode(platform::dmBlend);
      if (!tiled) {
        // An image that is not tiled is stretched over the whole page, whatever its proportions.
        bitmap.Draw(r, image->BoundsRect(), *image);
      } else {
        const TFloatPoint origin = LocalToDevice({0, 0});
        // The size of one tile in the page's units, mapped to device pixels. An image 300 pixels
        // wide is 300 / 5.9055 = 50.8 mm, which at 2 pixels per mm gives a tile of 102 pixels.
        const TFloatPoint corner =
            LocalToDevice({static_cast<float>(image->Width() / kTileDotsPerMm),
                           static_cast<float>(image->Height() / kTileDotsPerMm)});
        // A tile smaller than a pixel still covers one, so that tiling ends.
        const int tileWidth = std::max(1, RoundInt(corner.X - origin.X));
        const int tileHeight = std::max(1, RoundInt(corner.Y - origin.Y));
        const TRect saved = bitmap.ClipRect();
        const TRect area = Intersect(r, saved);
        // Cuts the last column and row off at the page's edge, as tiles are drawn whole.
        bitmap.SetClipRect(area);
        // Skips the tiles that lie wholly before the visible area while keeping the pattern
        // anchored to the page. With the page at -500, the area at 0 and tiles of 200, two are
        // skipped and drawing starts at -100.
        const int firstColumn = std::max(0, (area.Left - r.Left) / tileWidth);
        const int firstRow = std::max(0, (area.Top - r.Top) / tileHeight);
        for (int y = r.Top + firstRow * tileHeight; y < area.Bottom; y += tileHeight)
          for (int x = r.Left + firstColumn * tileWidth; x < area.Right; x += tileWidth)
            bitmap.Draw({x, y, x + tileWidth, y + tileHeight}, image->BoundsRect(), *image);
        bitmap.SetClipRect(saved);
      }
    }
  } catch (...) {
    resource->EndAccess();
    throw;
  }
  resource->EndAccess();
}

void TdtpPage::PaintScreenMarks(TBitmap32& bitmap, const TRect& r) {
  const float grid = GetGridSize();
  if (grid > 0) {
    // Marks closer than a device pixel would only grey the page (and could be millions).
    const TFloatPoint origin = LocalToDevice({0, 0});
    const TFloatPoint step = LocalToDevice({grid, grid});
    const bool visible = std::fabs(step.X - origin.X) >= 1 && std::fabs(step.Y - origin.Y) >= 1;
    const THelperMethod method = GetHelperMethod();
    if (visible && method == hmGrid) PaintGrid(bitmap, r, grid);
    if (visible && method == hmDots) PaintDots(bitmap, grid);
  }
  if (GetShowMargins()) PaintMarginFrame(bitmap);
  // The frame and shadow belong to a page that stands by itself in print layout, not to one placed
  // inside a parent.
  if (!Parent() && GetViewStyle() == vsPrintLayout) PaintPageFrame(bitmap, r);
}

void TdtpPage::PaintGrid(TBitmap32& bitmap, const TRect& r, float grid) {
  const TColor32 color = Opaque(GetGridColor());
  const int columns = static_cast<int>(DocWidth() / grid);
  const int rows = static_cast<int>(DocHeight() / grid);
  // Leaves out the lines on the page's edges: a width of 210 with a grid of 10 gives 21 columns
  // and lines at 10 to 200. The grid must be above zero, which PaintScreenMarks has checked.
  for (int k = 1; k < columns; ++k) {
    const int x = LocalToDeviceX(k * grid);
    // Starts and ends one pixel inside the page, clear of the frame line.
    bitmap.FillRectS({x, r.Top + 1, x + 1, r.Bottom - 1}, color);
  }
  for (int k = 1; k < rows; ++k) {
    const int y = LocalToDeviceY(k * grid);
    bitmap.FillRectS({r.Left + 1, y, r.Right - 1, y + 1}, color);
  }
}

void TdtpPage::PaintDots(TBitmap32& bitmap, float grid) {
  const TColor32 color = Opaque(GetGridColor());
  const int columns = static_cast<int>(DocWidth() / grid);
  const int rows = static_cast<int>(DocHeight() / grid);
  // Includes the last column and row, unlike PaintGrid, so dots can fall on the right and bottom
  // edges.
  for (int i = 1; i <= columns; ++i)
    for (int j = 1; j <= rows; ++j) {
      const platform::TPoint p = LocalToDevicePoint({i * grid, j * grid});
      bitmap.SetPixelS(p.X, p.Y, color);
    }
}

void TdtpPage::PaintMarginFrame(TBitmap32& bitmap) {
  const platform::TPoint a = LocalToDevicePoint({GetMarginLeft(), GetMarginTop()});
  // Margins are measured inwards from each edge: a right margin of 20 on a page 210 wide puts the
  // line at 190.
  const platform::TPoint b =
      LocalToDevicePoint({DocWidth() - GetMarginRight(), DocHeight() - GetMarginBottom()});
  const float left = static_cast<float>(a.X);
  const float top = static_cast<float>(a.Y);
  const float right = static_cast<float>(b.X);
  const float bottom = static_cast<float>(b.Y);
  bitmap.SetStipple({platform::clWhite32, platform::clBlack32});
  bitmap.SetStippleStep(0.5f);
  // Restarting the counter makes the pattern begin at the same corner in each painting, so the
  // dashes do not wander between repaints.
  bitmap.SetStippleCounter(0);
  bitmap.PolylineFSP({{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true);
}

void TdtpPage::PaintPageFrame(TBitmap32& bitmap, const TRect& r) {
  const platform::TPoint s = LocalToDevicePoint({DocWidth() + 1, DocHeight() + 1});
  // The width in pixels of one document unit, used as the shadow's thickness and offset. At 3
  // pixels per unit a page ending at 630 gets a shadow from 630 to 633 that starts 3 pixels in
  // from the left and top corners.
  const int w = s.X - r.Right;
  const TColor32 black = platform::clBlack32;
  // The four frame lines lie inside the page's rectangle, so they do not overlap the shadow drawn
  // outside it.
  bitmap.FillRectS({r.Left, r.Top, r.Right, r.Top + 1}, black);
  bitmap.FillRectS({r.Left, r.Bottom - 1, r.Right, r.Bottom}, black);
  bitmap.FillRectS({r.Left, r.Top, r.Left + 1, r.Bottom}, black);
  bitmap.FillRectS({r.Right - 1, r.Top, r.Right, r.Bottom}, black);
  bitmap.FillRectS({r.Left + w, r.Bottom, s.X, s.Y}, black);
  bitmap.FillRectS({r.Right, r.Top + w, s.X, r.Bottom}, black);
}

}  // namespace engine
