/*
 * Draws text from glyph outlines and reshapes them by the mode in FStyle: unchanged, bent by an
 * angle, waved, or mapped onto four corners. SetTextMode sets the sizing switches, then lays out
 * the text, fits the box and places the handles. In corner mode a drag changes FCorners, which are
 * in the shape's own coordinates; FitToCorners then moves the box to the figure's extent and
 * shifts the corners to start at zero. SetDocBounds and SetDocBoundsAngle pass the placement
 * guard, which shares FFitAttempts with SetFontSizeFitted.
 */
#include "album/shapes/text_shape.h"

#include <algorithm>
#include <pugixml.hpp>

#include "album/document/document.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/ishared_utility.h"
#include "album/shapes/line_breaks.h"
#include "album/shapes/placement_guard.h"
#include "engine/pixels/fixed_math.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/dtp_handle.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/storage/xml_values.h"
#include "engine/text/dtp_curved_text.h"
#include "engine/text/dtp_wavy_text.h"
#include "platform/name_case.h"

namespace album {

using platform::FixedOne;
using platform::TFixed;
using platform::TFloatPoint;

namespace {

// Handles 0 to 3 are the corners in the order of FCorners, and the rotation handle comes after
// them.
constexpr int kRotateHandle = 4;
// The rotation handle stands this fraction of the width right of the right edge's middle.
constexpr float kRotateHandleOffset = 0.03f;

// The fallbacks of 0 pair with the defaults in SaveWave and must change together with them; they
// differ from the 10 and 1 that NewWave starts with.
void LoadWave(pugi::xml_node node, const char* name, engine::TWaveTransform& wave) {
  const std::string prefix = name;
  wave.SetWaveLength(static_cast<float>(engine::ReadFloat(node, prefix + ".length", 0)));
  wave.SetWaveShift(static_cast<float>(engine::ReadFloat(node, prefix + ".shift", 0)));
  wave.SetAmplitude(static_cast<float>(engine::ReadFloat(node, prefix + ".amplitude", 0)));
}

void SaveWave(pugi::xml_node node, const char* name, const engine::TWaveTransform& wave) {
  const std::string prefix = name;
  engine::WriteFloat(node, prefix + ".length", wave.WaveLength(), 0);
  engine::WriteFloat(node, prefix + ".shift", wave.WaveShift(), 0);
  engine::WriteFloat(node, prefix + ".amplitude", wave.Amplitude(), 0);
}

std::unique_ptr<engine::TWaveTransform> NewWave(engine::TdtpPolygonText* owner) {
  auto wave = std::make_unique<engine::TWaveTransform>(owner);
  wave->SetWaveLength(10);
  wave->SetAmplitude(1);
  return wave;
}

}  // namespace

// The engine base is constructed before the shared base, so the reference handed over here already
// names a constructed shape.
TTextShape::TTextShape()
    : TTextSharedBase(static_cast<engine::TdtpShape&>(*this)),
      FWavey(NewWave(this)),
      FWavex(NewWave(this)) {
  SetAllowEdit(false);
  SetAllowRotate(false);
  SetDocWidth(1);
  SetDocHeight(1);
  SetPreserveAspect(true);
  OnChange = [this](engine::TdtpShape*) { ShapeChanged(); };
}

// --- layout modes ---

void TTextShape::SetTextMode(uint8_t mode) {
  // All four at once: fitting the box after each would shift the others.
  if (FStyle == tmCorners && mode != tmCorners) SetCorners(FSavedCorners);
  // Read before FStyle changes. Only entry from another mode saves the box as FSavedCorners;
  // choosing the corner mode again resets the figure but keeps the saved one, which is put back on
  // leaving.
  const bool enteringCorners = FStyle != tmCorners;
  FStyle = mode;
  switch (mode) {
    case tmStraight:
      SetAutoSize(true);
      SetTransformMethod(0);
      SetAutoOrigin(false);
      SetPreserveAspect(false);
      break;
    case tmCurved:
    case tmWavy:
      SetAutoSize(true);
      SetTransformMethod(mode == tmCurved ? 1 : 0);
      SetAutoOrigin(true);
      SetPreserveAspect(false);
      break;
    case tmCorners:
      SetAutoOrigin(false);
      SetAutoSize(false);
      SetPreserveAspect(false);
      SetCornersToBox();
      if (enteringCorners) FSavedCorners = FCorners;
      break;
    // An unknown number, which LoadFromXml can pass in, leaves the sizing switches as they are,
    // and TransformOutline then leaves the outline unchanged.
    default:
      break;
  }
  Relayout();
  FitToCorners();
  UpdateHandles();
}

void TTextShape::SetCurveAngle(float angle) {
  if (angle == FCurveAngle) return;
  // The old angle has to be journaled before it is overwritten. SetPropertyByName leads a replayed
  // entry back here, so the angle being replaced is journaled in turn.
  StoreUndoFloat(engine::ckProperty, "CurveAngle", FCurveAngle);
  FCurveAngle = angle;
  Relayout();
}

void TTextShape::TransformOutline(TFixed width, TFixed height) {
  switch (FStyle) {
    case tmCurved:
      // The product needs 64 bits: a side of 10 is 655360 in 16.16, and its square is about
      // 4.3e11, far beyond a 32-bit integer.
      if (FCurveAngle == 0 || int64_t{width} * height == 0) return;
      engine::TdtpCurvedText::BendOutline(Outline(), Placements(), width, height, FCurveAngle,
                                          TransformMethod(), AutoOrigin());
      break;
    case tmWavy:
      engine::TdtpWavyText::WaveOutline(Outline(), *FWavex, *FWavey);
      break;
    case tmCorners:
      if (!Outline().Points().empty()) ApplyCornerMapping(Outline(), FCorners, width, height);
      break;
    default:
      break;
  }
}

void TTextShape::ApplyCornerMapping(platform::TPolygon32& outline, const TCorners& corners,
                                    TFixed width, TFixed height) {
  const double w = width, h = height;
  const TFloatPoint c0 = corners[0], c1 = corners[1], c2 = corners[2], c3 = corners[3];
  for (platform::TFixedPoint& p : outline.Points()) {
    // The 16.16 scale cancels out in u and v, which are fractions of the extent. With corners (0,
    // 0), (20, 0), (0, 10), (10, 10), a point at u = 0.5, v = 0.25 has x = 10 on the top edge and
    // 5 on the bottom one, which blends to 10 * 0.75 + 5 * 0.25 = 8.75; y is 2.5.
    const double u = w != 0 ? p.X / w : 0;
    const double v = h != 0 ? p.Y / h : 0;
    const double x = ((1 - u) * c0.X + u * c1.X) * (1 - v) + ((1 - u) * c2.X + u * c3.X) * v;
    const double y = ((1 - u) * c0.Y + u * c1.Y) * (1 - v) + ((1 - u) * c2.Y + u * c3.Y) * v;
    p = {engine::SaturateFixed(engine::RoundWide(x * FixedOne)),
         engine::SaturateFixed(engine::RoundWide(y * FixedOne))};
  }
}

// --- corners ---

TFloatPoint TTextShape::GetCornerPoint(int index) const {
  if (index < 0 || index > 3) return {0, 0};
  return FCorners[index];
}

// The corner read back can differ from the point set, because the refit shifts the figure: moving
// corner 0 of a box 20 wide to (-5, 0) ends with corner 0 at (0, 0) and corner 1 at (25, 0).
void TTextShape::SetCornerPoint(int index, TFloatPoint point) {
  if (index < 0 || index > 3) return;
  TCorners corners = FCorners;
  corners[index] = point;
  SetCorners(corners);
}

void TTextShape::SetCorners(const TCorners& corners) {
  FCorners = corners;
  // Called before the refit, while the box still has its former place.
  Repaint();
  FitToCorners();
  RefreshAll();
  Changed();
}

void TTextShape::SetCornersToBox() {
  FCorners = {{{0, 0}, {DocWidth(), 0}, {0, DocHeight()}, {DocWidth(), DocHeight()}}};
}

void TTextShape::FitToCorners() {
  // The flag is set further down for the length of the fit, so a nested call returns here, and
  // SetDocSize does not scale the corners a second time.
  if (AutoSizing()) return;
  // Written as a negation so that a NaN area stops here too; DocHeight is a divisor below.
  if (!(DocWidth() * DocHeight() > 0)) return;
  float minX = FCorners[0].X, minY = FCorners[0].Y, maxX = minX, maxY = minY;
  for (const TFloatPoint& c : FCorners) {
    minX = std::min(minX, c.X);
    minY = std::min(minY, c.Y);
    maxX = std::max(maxX, c.X);
    maxY = std::max(maxY, c.Y);
  }
  const float width = maxX - minX, height = maxY - minY;
  // A figure flattened to a horizontal line would scale the font to height 0.
  if (height == 0) return;
  // Taken before the corners are shifted and the box moves, as the conversion depends on the
  // current placement.
  const TFloatPoint origin = LocalToParent({minX, minY});
  DisableUndo();
  SetAutoSizing(true);
  try {
    for (TFloatPoint& c : FCorners) c = {c.X - minX, c.Y - minY};
    // The font grows with the figure: a box height of 10, a figure height of 15 and a font height
    // of 4 give 6. This has to precede SetDocBounds, while DocHeight is still the old height.
    if (height != DocHeight())
      SetFontHeight(GetFontHeight() * height / DocHeight());
    else
      UpdateTextLayout();
    SetDocBounds(origin.X, origin.Y, width, height);
  } catch (...) {
    // Without this reset on failure, later fits would return at the first check and undo would
    // stay off.
    SetAutoSizing(false);
    EnableUndo();
    throw;
  }
  SetAutoSizing(false);
  EnableUndo();
}

// --- handles ---

void TTextShape::UpdateHandles() {
  if (FStyle != tmCorners) engine::TdtpPolygonText::UpdateHandles();
  // PlaceCornerHandles dereferences the painter, so it has to exist first. The corner handles are
  // placed in each mode, after the engine's own update where that runs.
  EnsureHandlePainter();
  PlaceCornerHandles();
}

void TTextShape::PlaceCornerHandles() {
  engine::TdtpHandlePainter& painter = *HandlePainter();
  painter.SetHandleCount(5);
  painter.SetDragLineCount(0);
  for (int i = 0; i < 4; ++i) *painter.GetHandle(i) = {engine::hkMovePoint, FCorners[i], {}};
  // The rotation handle starts from the middle of the right edge: on a box of 100 by 40 it stands
  // at (100 + 3, 20).
  const TFloatPoint right1 = FCorners[1], right3 = FCorners[3];
  *painter.GetHandle(kRotateHandle) = {
      engine::hkRotate,
      {(right1.X + right3.X) / 2 + DocWidth() * kRotateHandleOffset, (right1.Y + right3.Y) / 2},
      {}};
}

void TTextShape::ApplyDragBounds() {
  const engine::TdtpHandle* handle =
      HandlePainter() ? HandlePainter()->GetHandle(DragHandle()) : nullptr;
  // Only handles 0 to 3 in corner mode move a corner; the rotation handle and the other modes get
  // the engine's drag.
  if (FStyle != tmCorners || !handle || DragHandle() > 3) {
    engine::TdtpPolygonText::ApplyDragBounds();
    return;
  }
  Repaint();
  SetCornerPoint(DragHandle(), handle->DragPosition);
}

// --- geometry ---

void TTextShape::SetDocSize(float width, float height) {
  // Outside the corner mode the corners just follow the box, to carry the handles along.
  if (FStyle != tmCorners) {
    engine::TdtpPolygonText::SetDocSize(width, height);
    if (HandlePainter()) {
      SetCornersToBox();
      PlaceCornerHandles();
    }
    return;
  }
  // The factors must be taken before the engine changes the size. Going from 20 x 10 to 30 x 10
  // gives fx = 1.5 and fy = 1, so a corner at (20, 4) moves to (30, 4). A box without area has no
  // ratio and leaves the corners unscaled.
  const bool sized = DocWidth() * DocHeight() > 0;
  const float fx = sized ? width / DocWidth() : 1, fy = sized ? height / DocHeight() : 1;
  engine::TdtpPolygonText::SetDocSize(width, height);
  if (AutoSizing() || (fx == 1 && fy == 1)) return;
  Repaint();
  for (TFloatPoint& c : FCorners) c = {c.X * fx, c.Y * fy};
  // The outline follows the scaled figure.
  BuildOutline();
  Changed();
}

void TTextShape::SetDocAngle(float angle) {
  engine::TdtpPolygonText::SetDocAngle(angle);
  GeometryChanged();
}

// The engine's SetDocBounds goes through the virtual SetDocBoundsAngle: the guarded overrides
// reach the engine's placement through the base's SetDocBoundsAngle, so that the guard runs once.
void TTextShape::SetDocBounds(float left, float top, float width, float height) {
  const float angle = DocAngle();
  const TPlacementGuard guard(*this, TPlacementGuard::kTextLineBounds, &FFitAttempts);
  const TPlacementGuard::TPlace place = [&](float x, float y) {
    engine::TdtpPolygonText::SetDocBoundsAngle(x, y, width, height, angle);
  };
  // Listeners are told only when the guard's result counts as settled; SetDocBoundsAngle ignores
  // that result and does not notify them itself.
  if (TPlacementGuard::Settles(guard.Place({left, top, width, height, angle}, place, place)))
    GeometryChanged();
}

void TTextShape::SetDocBoundsAngle(float left, float top, float width, float height, float angle) {
  const TPlacementGuard guard(*this, TPlacementGuard::kTextLineBoundsAngle, &FFitAttempts);
  guard.Place(
      {left, top, width, height, angle},
      [&](float x, float y) {
        engine::TdtpPolygonText::SetDocBoundsAngle(x, y, width, height, angle);
      },
      [&](float x, float y) {
        // Unlike the first callback, this one keeps the angle the shape has when the guard calls
        // it, not the requested one.
        engine::TdtpPolygonText::SetDocBoundsAngle(x, y, width, height, DocAngle());
      });
}

void TTextShape::SetFontSizeFitted(float points) {
  // The guard gets a pointer to this counter with each placement, so the reset makes the check
  // below judge this size change alone. Going back to the former size is not checked again.
  FFitAttempts = 0;
  const float former = GetFontSizePt();
  SetFontSizePt(points);
  if (FFitAttempts > TPlacementGuard::kMaxFitAttempts) SetFontSizePt(former);
}

void TTextShape::GeometryChanged() {
  if (OnGeometryChanged) OnGeometryChanged(this);
}

void TTextShape::ShapeChanged() {
  auto* document = dynamic_cast<TDocument*>(Document());
  IPropertyEditor* editor = document ? document->CurrentEditor() : nullptr;
  // An editor showing another shape is left alone; a shape outside an album document has none to
  // refresh.
  if (editor && editor->GetShape() == this) editor->Refresh();
}

// --- painting, text and undo ---

void TTextShape::PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  // The comparison is exact, and SetText stores CR LF, so a placeholder of several lines must hold
  // CR LF as well to be recognised.
  if (info.Mode == engine::dtTransparent && Text() == FSrcContent) return;
  engine::TdtpPolygonText::PaintDIB(bitmap, info);
}

void TTextShape::SetText(const std::string& value) {
  engine::TdtpPolygonText::SetText(WithCrLf(value));
}

void TTextShape::StoreUndo(uint8_t kind, const std::string& name, const std::string& value) {
  if (!JournalBypassed()) engine::TdtpPolygonText::StoreUndo(kind, name, value);
}

void TTextShape::StoreEffectUndo(uint8_t kind, engine::TdtpEffect* effect, const std::string& name,
                                 const std::string& value, int index) {
  if (!JournalBypassed())
    engine::TdtpPolygonText::StoreEffectUndo(kind, effect, name, value, index);
}

void TTextShape::SetPropertyByName(const std::string& name, const std::string& value) {
  engine::TdtpPolygonText::SetPropertyByName(name, value);
  if (ReplaySharedEntry(name, value)) return;
  if (platform::SameNameNoCase(name, "CurveAngle"))
    SetCurveAngle(static_cast<float>(engine::TextToFloat(value)));
}

// --- copies and storage ---

void TTextShape::Assign(engine::TdtpShape& source) {
  engine::TdtpShape::Assign(source);
  SetDocument(source.Document());
  TISharedUtility::CopyShared(TISharedUtility::GetShared(source), *this);
}

bool TTextShape::CanSwapContent(engine::TdtpShape* other) {
  // Only this shape's lock is tested; the other shape's lock needs a call on that shape.
  return !GetFixedContent() && dynamic_cast<TTextShape*>(other) != nullptr;
}

void TTextShape::LoadFromXml(pugi::xml_node node) {
  engine::TdtpPolygonText::LoadFromXml(node);
  FSrcContent = engine::ReadString(node, "SrcContent", "");
  LoadSharedFlags(node);
  // A missing angle reads as 0, not as the field's initial 30, in step with the default in
  // SaveToXml.
  FCurveAngle = static_cast<float>(engine::ReadFloat(node, "CurveAngle", 0));
  LoadWave(node, "Wavey", *FWavey);
  LoadWave(node, "Wavex", *FWavex);
  // The mode comes last because it lays out the text, which needs the angle and the waves read
  // above.
  SetTextMode(static_cast<uint8_t>(engine::ReadInteger(node, "Style", 0)));
}

void TTextShape::SaveToXml(pugi::xml_node node) {
  engine::TdtpPolygonText::SaveToXml(node);
  engine::WriteString(node, "SrcContent", FSrcContent, "");
  SaveSharedFlags(node);
  engine::WriteFloat(node, "CurveAngle", FCurveAngle, 0);
  SaveWave(node, "Wavey", *FWavey);
  SaveWave(node, "Wavex", *FWavex);
  engine::WriteInteger(node, "Style", FStyle, 0);
}

}  // namespace album
