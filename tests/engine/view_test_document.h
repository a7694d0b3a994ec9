#pragma once

#include <memory>
#include <vector>

#include "engine/document/dtp_document.h"
#include "engine/engine_init.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "fake_control_window.h"
#include "platform/manual_timer.h"

namespace enginetest {

// The window of a document under test, which shows a vertical scroll bar (narrowing the
// client area by 17 pixels) once the control needs one.
class ScrollBarWindow : public FakeControlWindow {
 public:
  void ScrollBarsChanged() override {
    FakeControlWindow::ScrollBarsChanged();
    if (!document || !emulateScrollBar || barShown || !document->VertScrollBar().Visible) return;
    barShown = true;
    document->SetSize(document->Width(), document->Height(), document->ClientWidth() - 17,
                      document->ClientHeight());
  }
  // The cursor shown last.
  int16_t Cursor() const { return cursors.empty() ? engine::crDefault : cursors.back(); }

  engine::TdtpDocument* document = nullptr;
  bool emulateScrollBar = false;
  bool barShown = false;
};

// A document of one 210 x 297 mm page in an 800 x 600 window, its timers on a manual clock.
class ViewTestDocument {
 public:
  explicit ViewTestDocument(bool scrollBar = false) {
    engine::InitEngine();
    platform::SetTimerFactory(&timers);
    document = std::make_unique<engine::TdtpDocument>();
    window.document = document.get();
    window.emulateScrollBar = scrollBar;
    document->SetSize(800, 600, 800, 600);
    document->SetParent(&window);
    document->Clock = [this] { return static_cast<uint32_t>(timers.Now()); };
  }
  ~ViewTestDocument() {
    document.reset();
    platform::SetTimerFactory(nullptr);
  }

  // Zoom 2 pixels per millimetre in the normal view: client pixel (x, y) is document millimetre
  // (x / 2, y / 2), and the page's own coordinates are the document's.
  void UseFixedZoom() {
    document->SetViewStyle(engine::vsNormal);
    document->SetScale(2);
    document->UpdateExtent();
  }

  // A rectangle at page millimetres (left, top), width x height.
  engine::TdtpShape* AddRectangle(float left, float top, float width, float height) {
    auto shape = std::make_unique<engine::TdtpRectangleShape>();
    shape->SetDocBounds(left, top, width, height);
    engine::TdtpShape* raw = shape.get();
    document->AddShape(std::move(shape));
    return raw;
  }

  // A left-button drag from one client point to another through the given steps.
  void Drag(platform::TPoint from, std::vector<platform::TPoint> path,
            engine::TShiftState shift = 0) {
    document->MouseDown(engine::mbLeft, shift | engine::ssLeft, from.X, from.Y);
    for (const platform::TPoint& p : path) document->MouseMove(shift | engine::ssLeft, p.X, p.Y);
    const platform::TPoint end = path.empty() ? from : path.back();
    document->MouseUp(engine::mbLeft, shift, end.X, end.Y);
  }

  platform::TManualTimers timers;
  ScrollBarWindow window;
  std::unique_ptr<engine::TdtpDocument> document;
};

}  // namespace enginetest
