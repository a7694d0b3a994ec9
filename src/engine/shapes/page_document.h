#pragma once

#include <cstdint>
#include <memory>

#include "engine/shapes/dtp_paint_info.h"
#include "platform/color.h"
#include "platform/geometry.h"

namespace platform {
class TCustomResampler;
}

namespace engine {

class TCanvas32;
class TdtpBitmapResource;
class TdtpPage;

enum THelperMethod : uint8_t { hmNone, hmGrid, hmDots, hmPattern };
enum TViewStyle : uint8_t { vsNormal, vsPrintLayout };
enum TDocumentPerformance : uint8_t { dpSpeedOverMemory, dpMemoryOverSpeed };
enum TProgressType : uint8_t { ptLoad, ptSave, ptPrint, ptWizard };

// What a page asks of the engine's document beyond what every shape asks (IShapeDocument). A
// page whose document does not implement it falls back to its own values and skips the rest.
class IPageDocument {
 public:
  virtual ~IPageDocument() = default;

  // Defaults of default pages (millimetres, RGB colours).
  virtual float DefaultMarginLeft() const = 0;
  virtual float DefaultMarginTop() const = 0;
  virtual float DefaultMarginRight() const = 0;
  virtual float DefaultMarginBottom() const = 0;
  virtual float DefaultGridSize() const = 0;
  virtual platform::TColor DefaultGridColor() const = 0;
  virtual platform::TColor DefaultPageColor() const = 0;
  virtual bool DefaultBackgroundTiled() const = 0;
  // nullptr when the document has no default background resource.
  virtual TdtpBitmapResource* DefaultBackground() = 0;
  virtual float DefaultPageWidth() const = 0;
  virtual float DefaultPageHeight() const = 0;

  // The view.
  virtual THelperMethod HelperMethod() const = 0;
  virtual bool ShowMargins() const = 0;
  virtual TViewStyle ViewStyle() const = 0;
  virtual bool IsCurrentPage(const TdtpPage* page) const = 0;
  virtual void UpdateExtent() = 0;
  virtual void RepaintControl() = 0;
  // The application's paint handlers (OnPaintBackground, OnPaintForeground), given the page's
  // device rectangle.
  virtual bool HasPaintBackground() const = 0;
  virtual void DoPaintBackground(TCanvas32& canvas, const platform::TRect& rect) = 0;
  virtual bool HasPaintForeground() const = 0;
  virtual void DoPaintForeground(TCanvas32& canvas, const platform::TRect& rect) = 0;

  // Pages.
  virtual int IndexOfPage(const TdtpPage* page) const = 0;
  virtual void LoadPage(TdtpPage* page) = 0;
  virtual void DoPageChanged(TdtpPage* page) = 0;

  // Output. BeginPrinting and EndPrinting pair up; IsPrinting while any is open.
  virtual void BeginPrinting() = 0;
  virtual void EndPrinting() = 0;
  virtual bool IsPrinting() const = 0;
  // A new resampler for the document's Quality.
  virtual std::unique_ptr<platform::TCustomResampler> CreateQualityResampler() const = 0;
  // Dots per millimetre at which previews are rendered at most.
  virtual float RenderDpm() const = 0;
  virtual bool OptimizedPrinting() const = 0;
  virtual TDocumentPerformance Performance() const = 0;
  virtual int ProgressPosition() const = 0;
  virtual int ProgressTotal() const = 0;
  virtual void DoProgress(TProgressType kind, int position, int total, double fraction) = 0;
  virtual TDeviceType Device() const = 0;
  virtual void SetDevice(TDeviceType device) = 0;

  // Thumbnails: size in pixels and the colour around the page.
  virtual platform::TColor Color() const = 0;
  virtual int ThumbnailWidth() const = 0;
  virtual int ThumbnailHeight() const = 0;
};

}  // namespace engine
