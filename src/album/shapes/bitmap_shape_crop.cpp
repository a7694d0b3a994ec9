// TBitmapShape: zoom, pan, fit to the photo, quarter turns and flips.
#include <algorithm>

#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bitmap_shape_journal.h"
#include "album/shapes/clipart_shape.h"
#include "platform/delphi_math.h"
#include "platform/number_text.h"

namespace album {
namespace {

// The new fraction of a window of the given size moved by delta inside a scaled side; -1 when
// the side is too small to move in.
float PannedFraction(float fraction, int side, int window, int delta) {
  float start = side * fraction + delta;
  if (start < 0) start = 0;
  if (side < start + window) start = static_cast<float>(side - window);
  if (start < 0 || start + window > side) return -1;
  return start / side;
}

bool Cancels(const std::string& last, int step) {
  return (last == "0" && step == 1) || (last == "1" && step == 0) || (last == "2" && step == 2) ||
         (last == "3" && step == 3);
}

}  // namespace

void TBitmapShape::SetZoomPercent(float zoom) {
  if (zoom == FZoom) return;
  TBitmapShapeJournal::RecordCrop(*this);
  if (zoom < 1) return;
  FZoom = zoom;
  if (!FLoading) {
    ComputeScale(nullptr, RenderDpm());
    SetModified(true);
    Changed();
  }
  AlertAfterZoom();
}

// A background from the resource package keeps the zoom of the page's design.
void TBitmapShape::ZoomIn() {
  if (dynamic_cast<TBackGround*>(this) && GetIsResource()) return;
  SetZoomPercent(FZoom + 0.1f);
}

void TBitmapShape::ZoomOut() {
  if (dynamic_cast<TBackGround*>(this) && GetIsResource()) return;
  SetZoomPercent(FZoom - 0.1f);
}

void TBitmapShape::SetInitX(float value) {
  TBitmapShapeJournal::RecordCrop(*this);
  FInitX = value;
}

void TBitmapShape::SetInitY(float value) {
  TBitmapShapeJournal::RecordCrop(*this);
  FInitY = value;
}

void TBitmapShape::SetCropOrigin(float initx, float inity) {
  TBitmapShapeJournal::RecordCrop(*this);
  FInitX = initx;
  FInitY = inity;
}

// The window is the frame in render pixels, the unit of AmpProp and AlcProp, whatever the zoom
// of the view.
void TBitmapShape::PanContent(int dx, int dy) {
  const float dpm = RenderDpm();
  float x = FInitX, y = FInitY;
  if (dx != 0) {
    const float f = PannedFraction(FInitX, FAmpProp,
                                   static_cast<int>(platform::DelphiRound(DocWidth() * dpm)), dx);
    if (f >= 0) x = f;
  }
  if (dy != 0) {
    const float f = PannedFraction(FInitY, FAlcProp,
                                   static_cast<int>(platform::DelphiRound(DocHeight() * dpm)), dy);
    if (f >= 0) y = f;
  }
  if (x == FInitX && y == FInitY) return;
  TBitmapShapeJournal::RecordCrop(*this);
  FInitX = x;
  FInitY = y;
  if (TdtpShape* page = Parent()) page->SetModified(true);
  Changed();
}

void TBitmapShape::StartPan(int x, int y) {
  FPanning = true;
  FSavedAllowMove = AllowMove();
  SetAllowMove(false);
  FPanX = x;
  FPanY = y;
}

void TBitmapShape::PanTo(int x, int y) {
  PanContent(FPanX - x, FPanY - y);
  FPanX = x;
  FPanY = y;
}

void TBitmapShape::EndPan() {
  FPanning = false;
  SetAllowMove(FSavedAllowMove);
}

void TBitmapShape::FitToPhoto(float width, float height, float left, float top, float zoom) {
  TBitmapShapeJournal::RecordFit(*this);
  TSwitchScope bypass([this](bool v) { FBypassUndo = v; }, FBypassUndo, true);
  TSwitchScope unlocked([this](bool v) { FFixedParams = v; }, FFixedParams, false);
  SetDocHeight(height);
  SetDocWidth(width);
  SetDocLeft(left);
  SetDocTop(top);
  SetZoomPercent(zoom);
}

void TBitmapShape::RotateStep(int step) {
  if (step < 0 || step > 3) return;
  if (step <= 1) {
    if (dynamic_cast<TBackGround*>(this) && !FFileName.empty() && GetIsResource()) return;
    FInitX = FInitY = 0;
    if (TdtpShape* parent = Parent()) parent->SetModified(true);
  }
  const bool cancels = !FRotateHistoric.empty() && Cancels(FRotateHistoric.back(), step);
  TBitmapShapeJournal::RecordRotation(*this);
  if (cancels)
    FRotateHistoric.pop_back();
  else
    FRotateHistoric.push_back(std::to_string(step));
  Changed();
}

void TBitmapShape::RotateByType(int code) {
  if (code == 1) RotateStep(1);
  if (code == 2) {
    RotateStep(1);
    RotateStep(1);
  }
  if (code == 3) RotateStep(0);
}

int TBitmapShape::GetRotateHistoricItem(int index) const {
  return platform::ParseInt(FRotateHistoric.at(static_cast<size_t>(index)));
}

// A clipart flips as an engine shape; a photo frame adds the flip to its history, so that the
// engine's flags of a photo frame stay off.
void TBitmapShape::SetFlipped(bool value) {
  if (dynamic_cast<TClipartShape*>(this)) {
    TBitmapShapeJournal::RecordCrop(*this);
    engine::TdtpBitmapShape::SetFlipped(value);
  } else if (value) {
    RotateStep(2);
  }
}

void TBitmapShape::SetMirrored(bool value) {
  if (dynamic_cast<TClipartShape*>(this)) {
    TBitmapShapeJournal::RecordCrop(*this);
    engine::TdtpBitmapShape::SetMirrored(value);
  } else if (value) {
    RotateStep(3);
  }
}

}  // namespace album
