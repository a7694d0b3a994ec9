#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/page_canvas.h"
#include "engine/resources/dtp_bitmap_resource.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/page_document.h"
#include "platform/color.h"

namespace engine {

struct TPaperSizeInfoRec {
  const char* Name;
  float Width;
  float Height;
};

// Paper sizes offered to users of the engine, in millimetres.
extern const std::array<TPaperSizeInfoRec, 8> kPaperSizes;

// The root of one page's shape tree: its size is the paper size, and it draws the paper (colour,
// background image stretched or tiled) and, on screen, the grid, margins and print-layout frame.
// A default page takes margins, grid, colours and background from its document.
class TdtpPage : public TdtpShape {
 public:
  static constexpr const char* kClassName = "TdtpPage";
  // Preview and thumbnail resolution: 150 dots per inch.
  static constexpr float kPreviewDpm = 5.905512f;
  // Thumbnails are painted at this many times their own scale, then reduced.
  static constexpr double kThumbnailOversampling = 2;

  TdtpPage();
  ~TdtpPage() override;

  const char* ClassName() const override { return kClassName; }

  // --- shape overrides ---
  void GetResourceNames(std::vector<std::string>& names) const override;
  void SnapPoint(platform::TFloatPoint p, platform::TFloatPoint& out) const override;
  void GetDefaultName(std::string& name) const override;
  void PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void PaintForeground(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void SetDocument(IShapeDocument* document) override;
  void SetModified(bool value) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;
  void SetDocBoundsAngle(float left, float top, float width, float height, float angle) override;

  // --- page operations ---
  // Without undo or notification.
  virtual void SetPosition(float left, float top);
  // Reads a lazily loaded page through its document.
  virtual void EnsureLoaded();
  // Renders the page fitted and centred into rect; resolution in dots per millimetre, 0 for the
  // density of the destination.
  virtual void PaintToCanvas(IPageCanvas& canvas, const platform::TRect& rect, float resolution,
                             int orientation, bool mirror, bool flip, bool exact);
  virtual void PrintToCanvas(IPageCanvas& canvas, const platform::TRect& rect, int orientation,
                             bool mirror, bool flip);
  virtual void UpdateThumbnail();
  // Renders at the resolution (at most the document's) and copies it at rect's top-left, or
  // with fit scaled to fit and centred.
  void PaintPreview(IPageCanvas& canvas, const platform::TRect& rect, float resolution, bool fit);

  int GetPageIndex() const;
  float GetPageWidth() const { return DocWidth(); }
  float GetPageHeight() const { return DocHeight(); }
  void SetPageWidth(float value) { SetDocWidth(value); }
  void SetPageHeight(float value) { SetDocHeight(value); }

  // Effective values: the document's defaults for a default page, else the page's own.
  float GetMarginLeft();
  float GetMarginTop();
  float GetMarginRight();
  float GetMarginBottom();
  float GetGridSize();
  platform::TColor GetGridColor();
  platform::TColor GetPageColor();
  bool GetBackgroundTiled();
  // The effective background resource; nullptr when there is none.
  TdtpBitmapResource* GetBackgroundResource();
  TdtpBitmapResource& Background() { return FBackground; }

  void SetMarginLeft(float value);
  void SetMarginTop(float value);
  void SetMarginRight(float value);
  void SetMarginBottom(float value);

  bool GetIsDefaultPage();
  void SetIsDefaultPage(bool value);
  bool Loaded() const { return FLoaded; }
  void SetLoaded(bool value) { FLoaded = value; }

  bool GetShowMargins() const;
  THelperMethod GetHelperMethod() const;
  TViewStyle GetViewStyle() const;

  bool ThumbnailStale() const { return FThumbnailStale; }
  // Rebuilt when stale or absent; nullptr without a document. Owned by the page.
  platform::TBitmap32* GetThumbnail();
  // Takes a copy (none for nullptr); the thumbnail is then current.
  void SetThumbnail(const platform::TBitmap32* bitmap);

 private:
  class TUprightScope;

  IPageDocument* PageDocument() const;
  bool UsesDefaults();
  void SetMargin(float& field, float value, float effective);
  void SetDefaultPage(bool value, bool copyBackground);
  void TakeDefaults(IPageDocument& document, bool copyBackground);
  void BackgroundChanging();
  void BackgroundChanged();
  void SaveOwnValues(pugi::xml_node node);
  void LoadOwnValues(pugi::xml_node node);
  void LoadBackground(pugi::xml_node node);
  TdtpPaintInfo OutputInfo(float scale, const platform::TCustomResampler* resampler, bool exact);
  void PaintPaper(platform::TBitmap32& bitmap, const TdtpPaintInfo& info, const platform::TRect& r);
  void PaintBackgroundImage(platform::TBitmap32& bitmap, const TdtpPaintInfo& info,
                            const platform::TRect& r);
  void PaintScreenMarks(platform::TBitmap32& bitmap, const platform::TRect& r);
  void PaintGrid(platform::TBitmap32& bitmap, const platform::TRect& r, float grid);
  void PaintDots(platform::TBitmap32& bitmap, float grid);
  void PaintMarginFrame(platform::TBitmap32& bitmap);
  void PaintPageFrame(platform::TBitmap32& bitmap, const platform::TRect& r);
  platform::TRect DeviceRect() const;

  TdtpBitmapResource FBackground;
  bool FBackgroundTiled = false;
  platform::TColor FGridColor = 0xFFFFC0;
  float FGridSize = 5;
  bool FLoaded = true;
  float FMarginBottom = 10;
  float FMarginLeft = 10;
  float FMarginTop = 10;
  float FMarginRight = 10;
  platform::TColor FPageColor = 0xFFFFFF;
  bool FThumbnailStale = false;
  std::unique_ptr<platform::TBitmap32> FThumbnail;
  bool FIsDefaultPage = true;
};

// The page on white, width pixels wide and of the page's proportions, opaque; nullptr when
// anything fails.
std::unique_ptr<platform::TBitmap32> CreateShapeBitmap(TdtpPage& page, int width, bool exact);

}  // namespace engine
