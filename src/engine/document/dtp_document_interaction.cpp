// TdtpDocument: mouse and keyboard interaction: selection, moving, resizing and rotating shapes,
// copy-moves, drag-out, in-place editing, keys, cursors, hints and hot-zone scrolling.
#include <chrono>
#include <cmath>

#include "engine/document/dtp_document.h"
#include "engine/document/dtp_view_rules.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_handle.h"
#include "engine/shapes/dtp_screen_cursors.h"

namespace engine {

using platform::TFloatPoint;
using platform::TPoint;

namespace {

// Ctrl with a letter arrives as a control character holding the letter's place in the alphabet, so
// X is 24, C is 3 and V is 22. EditPopupClick sends the same codes to the edited shape.
constexpr char kCut = 24, kCopy = 3, kPaste = 22;
constexpr uint16_t kKeyF5 = 116;
constexpr int kHotzoneInterval = 50;

// The coordinates stay in client pixels, and Alt is not passed on to the shape.
TShapeMouse ShapeMouse(TShiftState shift, int x, int y) {
  return {(shift & ssLeft) != 0,
          (shift & ssRight) != 0,
          (shift & ssShift) != 0,
          (shift & ssCtrl) != 0,
          x,
          y};
}

// The cast keeps the low 32 bits, so the value wraps about every 49.7 days. Only differences
// between two readings mean anything.
uint32_t SteadyMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The squared factor keeping its sign, no larger than cap.
float RampedFactor(float f, float cap) { return std::copysign(std::min(f * f, cap), f); }

}  // namespace

// EditPopupClick compares the captions literally, so a caption changed here must change there too.
// The click handler holds this, so the menu must not outlive the document.
TPopupMenu TdtpDocument::CreateEditPopupMenu() {
  TPopupMenu menu;
  menu.Add("Cut", "Ctrl+X");
  menu.Add("Copy", "Ctrl+C");
  menu.Add("Paste", "Ctrl+V");
  menu.OnClick = [this](const TPopupMenu::TItem& item) { EditPopupClick(item); };
  return menu;
}

// --- mouse ---

void TdtpDocument::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  FMousePos = {x, y};
  if (button == mbLeft) {
    LeftButtonDown(shift, x, y);
    return;
  }
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

// OnMouseDown runs before the hit test, so a handler still sees the old selection and focus. The
// press only records the start point, hit code and pressed shape. The move itself begins in
// TrackLeftDrag, once the drag threshold is passed.
void TdtpDocument::LeftButtonDown(TShiftState shift, int x, int y) {
  FDoubleClicked = false;
  if (OnMouseDown) OnMouseDown(this, mbLeft, shift, x, y);
  const bool alt = (shift & ssAlt) != 0;
  const TFloatPoint point = ClientToDoc({float(x), float(y)});
  FDragDelta = {0, 0};
  // Alt inverts grid snapping.
  FDragStart = SnapDocPoint(point, FSnapToGrid != alt);
  // In state 5 the edited shape gets the press, and neither selection nor focus changes.
  if (FDragState == 5 && FEditedShape) {
    FEditedShape->MouseDown(ShapeMouse(shift, x, y));
    return;
  }
  if (FMode != vmEdit) return;
  // State 2 is the rubber band. It starts at the exact point, so the snapped FDragStart is
  // replaced. DrawRubberBand is a toggle, and this first call shows the band with no size.
  if ((shift & ssCtrl) && FMultiSelectMethod == msmCtrl) {
    SetDragState(2);
    FDragStart = point;
    DrawRubberBand(FDragDelta);
    return;
  }
  TdtpShape* shape = nullptr;
  FHitCode = HitTestSelection({x, y}, shape);
  FMouseDownShape = shape;
  if (shape) {
    if (shift & ssShift) {
      ToggleSelected(shape);
    } else if (!(FHitCode == hkMove && shape->Selected())) {
      // A press on the body of a selected shape skips this, so that a whole group can be dragged.
      // Other presses without Shift leave the pressed shape as the only selected one. Within the
      // update SetFocusedShape stores the shape but holds back OnFocusShape.
      BeginUpdate();
      ClearSelection();
      SetFocusedShape(shape);
      shape->SetSelected(true);
      EndUpdate();
    }
  }
  FDragCursor = HandleCursor(shape, FHitCode);
  switch (FHitCode) {
    case hkNone:
      // With msmSimple the old selection stays until LeftButtonUp clears it. With another method
      // it goes at once.
      if (FMultiSelectMethod == msmSimple) {
        SetDragState(2);
        FDragStart = point;
        DrawRubberBand(FDragDelta);
      } else {
        ClearSelection();
      }
      SetFocusedShape(nullptr);
      UpdateCursor(Cursor());
      break;
    case hkMove:
      UpdateCursor(Cursor());
      break;
    case hkRotate:
      // A rotation starts from the exact press point instead of the snapped one.
      FDragStart = point;
      UpdateCursor(crDtpRotation);
      break;
    case hkMovePoint:
      UpdateCursor(crSizeAll);
      break;
    default:
      UpdateCursor(FDragCursor);
      break;
  }
}

// The mouse position and shift state are stored first, because HotzoneScrollStep reads the one and
// DrawMoveOutline the other. During an in-place edit the shape gets the move and the drag delta
// stays as it was.
void TdtpDocument::MouseMove(TShiftState shift, int x, int y) {
  FMousePos = {x, y};
  FMouseShift = shift;
  // A mouse move can only start the scrolling. Once it is active the timer makes the steps, so
  // further moves add none of their own.
  if (FHotzoneScrolling != hzsNoScroll && !FHotzoneActive) HotzoneScrollStep();
  if (FRulerTop) FRulerTop->SetHairLinePos(x);
  if (FRulerLeft) FRulerLeft->SetHairLinePos(y);
  if (FDragState == 5 && FEditedShape) {
    FEditedShape->MouseMove(ShapeMouse(shift, x, y));
    return;
  }
  const bool left = (shift & ssLeft) != 0;
  TFloatPoint point = ClientToDoc({float(x), float(y)});
  if (left && FHitCode >= hkMove && FHitCode <= hkRotate)
    point = SnapDocPoint(point, FSnapToGrid != ((shift & ssAlt) != 0));
  // The outline and the band are toggled, so the old delta is kept to hide what was drawn with it
  // before the new one is shown.
  const TFloatPoint oldDelta = FDragDelta;
  FDragDelta = {point.X - FDragStart.X, point.Y - FDragStart.Y};
  // Shift restricts only a move of the body to one axis, not resizing or rotating.
  if ((shift & ssShift) && FHitCode == hkMove) FDragDelta = LockToAxis(FDragDelta);
  if (left) {
    TrackLeftDrag(shift, x, y, oldDelta);
    return;
  }
  FMouseDownShape = nullptr;
  if (shift & ssRight) return;
  HoverAt(x, y);
}

// State 2 redraws the band, state 1 is a running move, resize or rotation, and in other states the
// drag is still waiting for its threshold.
void TdtpDocument::TrackLeftDrag(TShiftState shift, int x, int y, TFloatPoint oldDelta) {
  const bool changed = !(FDragDelta == oldDelta);
  if (FDragState == 2) {
    UpdateCursor(Cursor());
    if (changed) {
      DrawRubberBand(oldDelta);
      DrawRubberBand(FDragDelta);
    }
    return;
  }
  if (FDragState != 1) {
    if (!DragThresholdPassed(FDragDelta, FScale)) return;
    // The outline first appears at the previous delta. The next move that changes the delta hides
    // it and shows the current one.
    BeginMove(oldDelta);
    // BeginMove resets FHitCode when a selected shape may not be moved, so the code is tested
    // again before the cursor changes.
    if (FHitCode == hkMove) UpdateCursor(crSizeAll);
    return;
  }
  if (FHitCode == hkMove) {
    // A position equal to Width() or Height() still counts as inside. EndMove(false) drops the
    // move before OnDragOut runs, so the handler finds the shapes at their old places and no move
    // in progress.
    if (x < 0 || x > Width() || y < 0 || y > Height()) {
      // Leaving the control turns the move into a drag-and-drop of the selection.
      EndMove(false);
      if (OnDragOut) OnDragOut(this);
      return;
    }
    // With Ctrl down, OnAllowcopy is asked again on each such mouse move, so its handler should be
    // quick.
    const bool copying = (shift & ssCtrl) && AllowCopy();
    UpdateCursor(copying ? static_cast<int16_t>(crDtpSizeCopy) : crSizeAll);
  }
  if (changed) {
    // The two calls belong together: the first hides the outline, the second shows it at the new
    // delta. A single call would leave it hidden.
    DrawMoveOutline(oldDelta);
    DrawMoveOutline(FDragDelta);
  }
}

void TdtpDocument::HoverAt(int x, int y) {
  TdtpShape* shape = nullptr;
  const uint8_t kind = HitTestSelection({x, y}, shape);
  switch (kind) {
    case hkMove:
      UpdateCursor(crHandPoint);
      break;
    case hkRotate:
      UpdateCursor(crDtpRotation);
      break;
    case hkMovePoint:
      UpdateCursor(crSizeAll);
      break;
    default:
      UpdateCursor(HandleCursor(shape, kind));
      break;
  }
  // Hints belong to shape bodies only. Over a handle or empty space the hint shape is forgotten,
  // so the next hint waits the full FHintPause again.
  if (kind != hkMove) {
    FHintShape = nullptr;
    HideShapeHint();
    return;
  }
  // Moving within the same shape must not restart its hint.
  if (shape == FHintShape) return;
  ShowShapeHint({x, y}, shape, FHintShape ? FHintShortPause : FHintPause);
}

void TdtpDocument::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  FMousePos = {x, y};
  if (button == mbLeft) {
    LeftButtonUp(shift, x, y);
    return;
  }
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

// The drag state decides what the release finishes. OnMouseUp runs last, also when finishing
// throws, in which case the exception then goes on.
void TdtpDocument::LeftButtonUp(TShiftState shift, int x, int y) {
  // This release belongs to a double click. It may only drop a move, must not apply one, and
  // returns without calling OnMouseUp.
  if (FDoubleClicked) {
    FDoubleClicked = false;
    EndMove(false);
    return;
  }
  try {
    if (FDragState == 5 && FEditedShape) {
      FEditedShape->MouseUp(ShapeMouse(shift, x, y));
    } else if (FDragState == 2) {
      // The old selection goes before the band is evaluated, so a plain click, whose band has no
      // area, leaves nothing selected.
      ClearSelection();
      EndRubberBand(true);
    } else if (FDragState == 1) {
      // The handler is asked again at the release, and its answer now decides between copying and
      // moving. Ctrl counts only as it is held at this moment.
      const bool allow = AllowCopy();
      if (FHitCode == hkMove && (shift & ssCtrl) && allow)
        CopyMoveSelection();
      else
        EndMove(true);
      if (TdtpShape* focused = GetFocusedShape()) ShapeChanged(focused);
    }
  } catch (...) {
    if (OnMouseUp) OnMouseUp(this, mbLeft, shift, x, y);
    throw;
  }
  if (OnMouseUp) OnMouseUp(this, mbLeft, shift, x, y);
}

// FDoubleClicked makes the release that follows skip its usual work, so it cannot disturb an edit
// begun here.
void TdtpDocument::DblClick(TShiftState shift, int x, int y) {
  FDoubleClicked = true;
  FMousePos = {x, y};
  if (FDragState == 5 && FEditedShape) {
    FEditedShape->DblClick(ShapeMouse(shift, x, y));
    return;
  }
  TdtpShape* shape = nullptr;
  // Unlike HitTestSelection, this search does not stop for a read-only document, so the branch
  // below can still report the double click through DoEditClosed.
  FHitCode = FindShapeAtPoint({x, y}, shape);
  FMouseDownShape = shape;
  if (!shape) return;
  if (FReadOnly || !shape->AllowEdit()) {
    shape->DoEditClosed();
    FMouseDownShape = nullptr;
    return;
  }
  BeginShapeEdit(shape);
}

// Copying is allowed unless a handler clears the flag, which it gets by reference.
bool TdtpDocument::AllowCopy() {
  bool allow = true;
  if (OnAllowcopy) OnAllowcopy(this, allow);
  return allow;
}

// --- moves and the rubber band ---

void TdtpDocument::BeginMove(TFloatPoint delta) {
  // Resizing or rotating focuses the pressed shape. A move leaves the focus alone.
  if (FHitCode != hkMove) SetFocusedShape(FMouseDownShape);
  if (FHitCode == hkMove) {
    // One selected shape that may not move stops the move of the whole group, before any state has
    // changed.
    for (int i = 0; TdtpShape* shape = GetSelectedShape(i); ++i) {
      if (!shape->AllowMove()) {
        FHitCode = hkNone;
        return;
      }
    }
  }
  SetDragState(1);
  DrawMoveOutline(delta);
}

// Each call flips the outline between shown and hidden, so callers must keep their calls in pairs
// or test FOutlineShown. Alt is sampled when the outline goes from hidden to shown, so the hiding
// call works with the same value as the call that showed it.
void TdtpDocument::DrawMoveOutline(TFloatPoint delta) {
  if (!FOutlineShown) FAltAtDragStart = (FMouseShift & ssAlt) != 0;
  FOutlineShown = !FOutlineShown;
  for (int i = 0; TdtpShape* shape = GetSelectedShape(i); ++i)
    shape->SetDragTransform(shape->TrackHandleDrag(delta, FAltAtDragStart, FHitCode));
  OverlayChanged();
}

// The outline is hidden only if shown, since the toggle would otherwise bring it up. FHitCode is
// reset last because DrawMoveOutline still passes it to TrackHandleDrag. FDragDelta is left as it
// is, and CopyMoveSelection reads it afterwards.
void TdtpDocument::EndMove(bool apply) {
  if (FDragState != 1) return;
  FDragState = 0;
  if (FOutlineShown) DrawMoveOutline(FDragDelta);
  if (apply) ApplyDragBoundsToSelection();
  FHitCode = hkNone;
  FMouseDownShape = nullptr;
}

void TdtpDocument::ApplyDragBoundsToSelection() {
  for (int i = 0; TdtpShape* shape = GetSelectedShape(i); ++i) shape->ApplyDragBounds();
}

// The originals stay in place because the move ends without being applied, and they are deselected
// before the copies are read. The loop shifts what is selected then, so it relies on
// SelectionFromXml selecting the new shapes. A copy at left 10 with a delta of 5 ends at 15.
void TdtpDocument::CopyMoveSelection() {
  EndMove(false);
  const TFloatPoint delta = FDragDelta;
  std::string text;
  SelectionToXml(text);
  ClearSelection();
  SelectionFromXml(text);
  for (int i = 0; TdtpShape* shape = GetSelectedShape(i); ++i) {
    shape->SetBoundsLeft(shape->GetBoundsLeft() + delta.X);
    shape->SetBoundsTop(shape->GetBoundsTop() + delta.Y);
  }
}

// This is a toggle like DrawMoveOutline: one call shows the band, the next hides it.
void TdtpDocument::DrawRubberBand(TFloatPoint delta) {
  FBandShown = !FBandShown;
  FBandDelta = delta;
  OverlayChanged();
}

void TdtpDocument::EndRubberBand(bool select) {
  if (FDragState != 2) return;
  if (FBandShown) DrawRubberBand(FDragDelta);
  FDragState = 0;
  // The product is zero if either side is zero. A delta of (5, 0) selects nothing, while (-5, 3)
  // gives -15 and selects, so the drag direction does not matter.
  if (select && FDragDelta.X * FDragDelta.Y != 0) SelectInRubberBand();
}

void TdtpDocument::SelectInRubberBand() {
  TdtpPage* page = GetCurrentPage();
  if (!page) return;
  // The band is kept in document units and is converted because the shapes are tested against
  // client pixels.
  const platform::TRect band = DocRectToClient(FDragStart, FDragDelta);
  BeginUpdate();
  try {
    for (const auto& shape : page->GetShapeList())
      shape->SetSelected(shape->IntersectsScreenRect(band));
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  // The focus goes to the first shape of the list that the band touched, or to none.
  SetFocusedShape(GetSelectedShape(0));
}

// --- in-place editing ---

void TdtpDocument::BeginShapeEdit(TdtpShape* shape) {
  SetDragState(5);
  FEditedShape = shape;
  OverlayChanged();
  shape->BeginEdit();
}

// The state is set to 0 first, so that input arriving during the callbacks is no longer sent to
// the shape. Without an edited shape nothing more happens, which makes a repeated call harmless.
void TdtpDocument::EndShapeEdit(bool accept) {
  if (FDragState == 5) FDragState = 0;
  TdtpShape* shape = FEditedShape;
  if (!shape) return;
  // Cleared first: the shape's EndEdit may report the end of the edit again.
  FEditedShape = nullptr;
  DoShapeEditClosed(shape);
  shape->EndEdit(accept ? 1 : 0);
  OverlayChanged();
}

// --- hit tests, snapping, cursors ---

uint8_t TdtpDocument::HitTestSelection(TPoint point, TdtpShape*& shape) {
  shape = nullptr;
  const TdtpPage* page = GetCurrentPage();
  if (FReadOnly || !page) return hkNone;
  const auto& shapes = page->GetShapeList();
  // Later shapes in the list lie in front, so both passes run backwards. Handles of selected
  // shapes are tried first, so a handle can be grabbed even where another shape's body covers it.
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
    if (!(*it)->Selected()) continue;
    if (const uint8_t kind = (*it)->HandleAt(point)) {
      shape = it->get();
      return kind;
    }
  }
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
    if ((*it)->AllowSelect() && (*it)->Visible() && (*it)->ContainsPoint(point)) {
      shape = it->get();
      return hkMove;
    }
  }
  return hkNone;
}

uint8_t TdtpDocument::FindShapeAtPoint(TPoint point, TdtpShape*& shape) {
  shape = nullptr;
  const TdtpPage* page = GetCurrentPage();
  if (!page) return hkNone;
  const auto& shapes = page->GetShapeList();
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it)
    if ((*it)->FindShapeAt(point, shape) && shape) return hkMove;
  // A search that failed may have left a shape behind, and hkNone must go with null.
  shape = nullptr;
  return hkNone;
}

TFloatPoint TdtpDocument::SnapDocPoint(TFloatPoint point, bool snap) const {
  const TdtpPage* page = GetCurrentPage();
  if (!page || !snap) return point;
  TFloatPoint snapped;
  // The grid counts from the page corner. With DocLeft at 100, a point at 107 is snapped as 7, and
  // if that gives 5 the result is 105.
  page->SnapPoint({point.X - page->DocLeft(), point.Y - page->DocTop()}, snapped);
  return {snapped.X + page->DocLeft(), snapped.Y + page->DocTop()};
}

int16_t TdtpDocument::HandleCursor(const TdtpShape* shape, uint8_t kind) const {
  if (!shape) return Cursor();
  // The handle kind is turned by the shape's angle first, so that the cursor fits the direction
  // the handle has on screen.
  return ResizeCursor(TurnHandleKind(shape->DocAngle(), kind), Cursor());
}

// --- keys and the edit popup ---

void TdtpDocument::KeyDown(uint16_t& key, TShiftState shift) {
  if (!FAllowKeyInput) return;
  // The edited shape gets every key, so Delete and Escape act within the edit and do not reach the
  // selection.
  if (FDragState == 5 && FEditedShape) {
    FEditedShape->KeyDown(key, shift);
    return;
  }
  switch (key) {
    case vkEscape:
      SetDragState(0);
      break;
    case vkDelete:
      DeleteSelection();
      break;
    case vkF2:
      if (TdtpShape* shape = GetSelectedShape(0)) BeginShapeEdit(shape);
      break;
    case kKeyF5:
      if (TdtpPage* page = GetCurrentPage()) page->RefreshAll();
      break;
    default:
      break;
  }
}

// A handled character is set to 0 so the caller sees it as used up. Others are left unchanged.
void TdtpDocument::KeyPress(char32_t& character) {
  if (!FAllowKeyInput) return;
  if (FDragState == 5 && FEditedShape) {
    FEditedShape->KeyPress(character);
    return;
  }
  switch (character) {
    case kCopy:
      CopySelection();
      break;
    case kPaste:
      Paste();
      break;
    case kCut:
      CutSelection();
      break;
    default:
      return;
  }
  character = 0;
}

void TdtpDocument::KeyUp(uint16_t& key, TShiftState shift) {
  if (FAllowKeyInput && FDragState == 5 && FEditedShape) FEditedShape->KeyUp(key, shift);
}

// A menu click is turned into the matching control character, so the menu and the keyboard take
// the same path in the shape.
void TdtpDocument::EditPopupClick(const TPopupMenu::TItem& item) {
  if (FDragState != 5 || !FEditedShape) return;
  if (item.Caption == "Cut")
    FEditedShape->KeyPress(kCut);
  else if (item.Caption == "Copy")
    FEditedShape->KeyPress(kCopy);
  else if (item.Caption == "Paste")
    FEditedShape->KeyPress(kPaste);
}

// During an edit the shape's own menu comes before the standard edit menu. Otherwise the focused
// shape's menu comes before the document's, which may be null.
TPopupMenu* TdtpDocument::GetPopupMenu() {
  if (FDragState == 5) {
    TPopupMenu* own = FEditedShape ? FEditedShape->GetPopupMenu() : nullptr;
    return own ? own : &FEditPopup;
  }
  const TdtpShape* focused = GetFocusedShape();
  return focused && focused->PopupMenu() ? focused->PopupMenu() : FPopupMenu;
}

// --- hot-zone scrolling ---

void TdtpDocument::StartHotzoneTimer() {
  if (!FHotzoneTimer) return;
  FHotzoneTimer->SetInterval(kHotzoneInterval);
  // The timer only continues scrolling that a mouse move has started.
  FHotzoneTimer->OnTimer = [this] {
    if (FHotzoneActive) HotzoneScrollStep();
  };
}

void TdtpDocument::HotzoneScrollStep() {
  if (FDragState == 4 || FDragState == 5) return;
  const uint32_t now = Clock ? Clock() : SteadyMilliseconds();
  // The lower limit prevents a division by zero below, and the upper one stops a jump after a
  // pause: 5000 ms count as 200.
  const int dt = static_cast<int>(std::clamp<int64_t>(int64_t{now} - FHotzoneTick, 1, 200));
  FHotzoneTick = now;
  const double distance =
      std::hypot(FMousePos.X - FHotzoneCursor.X, FMousePos.Y - FHotzoneCursor.Y);
  // The speed is in pixels per second. Three pixels in 50 ms give 60, which is too fast to start
  // scrolling.
  FHotzoneSpeed = static_cast<int32_t>(distance / dt * 1000);
  FHotzoneCursor = FMousePos;
  // A moving mouse does not start scrolling.
  if (!FHotzoneActive && FHotzoneSpeed > 30) return;
  const int x = FMousePos.X, y = FMousePos.Y;
  float fx = HotzoneFactor(x, ClientWidth()), fy = HotzoneFactor(y, ClientHeight());
  // Leaving the control or its edge zones stops the scrolling, and the next start begins the ramp
  // anew.
  if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight() || (fx == 0 && fy == 0)) {
    FHotzoneActive = false;
    return;
  }
  // Full speed after 0.7 s.
  FHotzoneRamp = FHotzoneActive ? FHotzoneRamp + dt : 10;
  // The cap starts at 10 / 700, about 0.014, and reaches 1 at 700 ms. With a cap of 1, a factor of
  // -0.5 becomes -0.25.
  const float cap = FHotzoneRamp / 700.0f;
  fx = RampedFactor(fx, cap);
  fy = RampedFactor(fy, cap);
  // A factor of 0.25 over 50 ms gives 50 * 0.25 * 2, so 25 pixels.
  int dx = RoundInt(dt * fx * 2.0), dy = RoundInt(dt * fy * 2.0);
  // Unless scrolling is set to hzsAlways, the view moves only while a drag outline is shown. The
  // ramp runs on in either case.
  if (FOutlineShown || FHotzoneScrolling == hzsAlways) ScrollBy(dx, dy);
  FHotzoneActive = true;
}

}  // namespace engine
