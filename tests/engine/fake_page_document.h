/*
 * Lets a page run in a test without a real document. Most queries return a public field that the
 * test can set beforehand, while notifications from the page raise counters or append to a list
 * that the test reads afterwards. Shape-level calls are handled by the inherited fake, so one
 * object serves both the page and its shapes. Printing is the one part with a required order: each
 * EndPrinting needs an earlier BeginPrinting.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/document/dtp_page.h"
#include "engine/shapes/page_document.h"
#include "engine/pixels/canvas32.h"
#include "fake_shape_document.h"
#include "platform/resamplers.h"

namespace enginetest {

// The engine's document as a page sees it: settable defaults and view settings, and a record of
// printing, progress and page events.
class FakePageDocument : public FakeShapeDocument, public engine::IPageDocument {
 public:
  // The array runs left, top, right, bottom. Its four starting values differ, so a page that mixes
  // up two sides gives a visibly wrong number.
  float DefaultMarginLeft() const override { return defaultMargins[0]; }
  float DefaultMarginTop() const override { return defaultMargins[1]; }
  float DefaultMarginRight() const override { return defaultMargins[2]; }
  float DefaultMarginBottom() const override { return defaultMargins[3]; }
  float DefaultGridSize() const override { return defaultGridSize; }
  platform::TColor DefaultGridColor() const override { return defaultGridColor; }
  platform::TColor DefaultPageColor() const override { return defaultPageColor; }
  bool DefaultBackgroundTiled() const override { return defaultTiled; }
  engine::TdtpBitmapResource* DefaultBackground() override { return defaultBackground; }
  float DefaultPageWidth() const override { return defaultPageWidth; }
  float DefaultPageHeight() const override { return defaultPageHeight; }

  engine::THelperMethod HelperMethod() const override { return helperMethod; }
  bool ShowMargins() const override { return showMargins; }
  engine::TViewStyle ViewStyle() const override { return viewStyle; }
  // Compares addresses only. With current left at null, no real page counts as the current one.
  bool IsCurrentPage(const engine::TdtpPage* page) const override { return page == current; }
  void UpdateExtent() override { ++extentUpdates; }
  void RepaintControl() override { ++repaints; }
  // Answering false here and for the foreground tells the page that there is no custom painting;
  // the two paint methods do nothing if called anyway.
  bool HasPaintBackground() const override { return false; }
  void DoPaintBackground(engine::TCanvas32&, const platform::TRect&) override {}
  bool HasPaintForeground() const override { return false; }
  void DoPaintForeground(engine::TCanvas32&, const platform::TRect&) override {}

  // Searches the list the test filled, by address, and gives -1 for a page that was not put there.
  // A page listed twice yields its first position.
  int IndexOfPage(const engine::TdtpPage* page) const override {
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i] == page) return static_cast<int>(i);
    return -1;
  }
  void LoadPage(engine::TdtpPage* page) override {
    // Counted before the node is checked, so a load request is recorded even when there is no XML
    // to read.
    ++pageLoads;
    if (loadXml) page->LoadFromXml(loadXml);
  }
  void DoPageChanged(engine::TdtpPage*) override { ++pageChanges; }

  void BeginPrinting() override { ++printing; }
  void EndPrinting() override {
    // Checked before the decrement, so the depth cannot fall below zero and an unbalanced call
    // fails at once instead of spoiling later IsPrinting answers.
    if (printing == 0) throw std::runtime_error("EndPrinting called more often than BeginPrinting");
    --printing;
  }
  bool IsPrinting() const override { return printing > 0; }
  std::unique_ptr<platform::TCustomResampler> CreateQualityResampler() const override {
    return std::make_unique<platform::TLinearResampler>();
  }
  float RenderDpm() const override { return renderDpm; }
  bool OptimizedPrinting() const override { return optimizedPrinting; }
  engine::TDocumentPerformance Performance() const override { return performance; }
  int ProgressPosition() const override { return progressPosition; }
  int ProgressTotal() const override { return progressTotal; }
  void DoProgress(engine::TProgressType kind, int, int, double fraction) override {
    // Fractions of other progress kinds are dropped, so the list holds print progress alone, in
    // the order reported.
    if (kind == engine::ptPrint) progress.push_back(fraction);
  }
  engine::TDeviceType Device() const override { return device; }
  void SetDevice(engine::TDeviceType value) override { device = value; }

  platform::TColor Color() const override { return color; }
  int ThumbnailWidth() const override { return thumbnailWidth; }
  int ThumbnailHeight() const override { return thumbnailHeight; }

  // Settings.
  float defaultMargins[4] = {12, 13, 14, 15};
  float defaultGridSize = 5;
  platform::TColor defaultGridColor = 0x00FF00;
  platform::TColor defaultPageColor = 0xFFFFFF;
  bool defaultTiled = false;
  engine::TdtpBitmapResource* defaultBackground = nullptr;
  float defaultPageWidth = 297;
  float defaultPageHeight = 210;
  engine::THelperMethod helperMethod = engine::hmNone;
  bool showMargins = false;
  engine::TViewStyle viewStyle = engine::vsNormal;
  const engine::TdtpPage* current = nullptr;
  std::vector<const engine::TdtpPage*> pages;
  // A pugixml node is only a handle into its document, so the test must keep that xml_document
  // alive while pages may load. A default node tests false, which makes LoadPage count without
  // loading.
  pugi::xml_node loadXml;
  float renderDpm = 12;
  bool optimizedPrinting = false;
  engine::TDocumentPerformance performance = engine::dpSpeedOverMemory;
  int progressPosition = 1;
  int progressTotal = 0;
  engine::TDeviceType device = engine::dtScreen;
  platform::TColor color = 0x808080;
  int thumbnailWidth = 80;
  int thumbnailHeight = 60;

  // What pages reported.
  int extentUpdates = 0;
  int repaints = 0;
  int pageLoads = 0;
  int pageChanges = 0;
  // Nesting depth, not a total: two begins and one end leave 1, and IsPrinting stays true.
  int printing = 0;
  std::vector<double> progress;
};

}  // namespace enginetest
