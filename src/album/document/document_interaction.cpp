// TDocument: the shape under the mouse, the selection handed to the property editor, and the
// acceptance of drags from the program's browsers, and the zoom steps.
#include <typeinfo>

#include "album/calendar/calendar_shape.h"
#include "album/document/document.h"
#include "album/document/switch_scope.h"
#include "album/effects/msk_forma.h"
#include "album/interaction/drag_source.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"

namespace album {

namespace {

// Finds the shape under a point and uses it to drive the selection, the property editor and the
// verdict on drags. DragOver checks the page first, then the shape under the pointer, and selects
// a shape that takes the drag. SelectShape and SelectionToEditor hand shapes on through
// ShowInEditor, which binds the editor or clears it. FInDragOver ties these together: it refuses
// nested drags and keeps the editor still while a drag moves the selection.
bool IsPhotoFrame(const engine::TdtpShape* shape) {
  return dynamic_cast<const TBitmapShape*>(shape) != nullptr;
}

// Matches the dynamic type itself, so a derived class does not count, unlike the dynamic_cast in
// IsPhotoFrame.
bool IsExactly(const engine::TdtpShape& shape, const std::type_info& type) {
  return typeid(shape) == type;
}

bool IsEditedByShapeEditor(const engine::TdtpShape& shape) {
  return IsPhotoFrame(&shape) || IsExactly(shape, typeid(TTextShape)) ||
         IsExactly(shape, typeid(TMemoShape)) || IsExactly(shape, typeid(TBubbleShape)) ||
         IsExactly(shape, typeid(TFormaShape)) || IsExactly(shape, typeid(TCalendarShape));
}

// The first item speaks for the whole drag; a source that is no list, or an empty list, gives
// null.
const IDragItem* FirstItem(const IDragSource& source) {
  if (source.Kind() != IDragSource::TKind::List || source.Items().empty()) return nullptr;
  return source.Items().front();
}

bool CarriesPhoto(const IDragSource& source) {
  const IDragItem* item = FirstItem(source);
  return item && item->Kind() == IDragItem::TKind::Photo;
}

}  // namespace

int TDocument::ShapeIndexAt(int x, int y) const {
  const TPage* page = GetCurrentPage();
  if (!page) return -1;
  // Counting down lets the highest index win where shapes overlap.
  for (int i = page->GetShapeCount() - 1; i >= 0; --i)
    if (page->GetShapes(i)->ContainsPoint({x, y})) return i;
  return -1;
}

// Only the shape ShapeIndexAt picks is tested, so a text lying over a photo frame gives -1, not
// the frame beneath.
int TDocument::PhotoFrameAt(int x, int y) const {
  const int index = ShapeIndexAt(x, y);
  return index >= 0 && IsPhotoFrame(GetCurrentPage()->GetShapes(index)) ? index : -1;
}

std::string TDocument::GetImageNameAt(int x, int y) const {
  const int index = PhotoFrameAt(x, y);
  if (index < 0) return {};
  // The static_cast holds because PhotoFrameAt returns only indices that passed the dynamic_cast.
  const auto& frame = static_cast<const TBitmapShape&>(*GetCurrentPage()->GetShapes(index));
  return frame.GetEmpty() ? std::string() : frame.GetFileName();
}

// Needs a current page and a valid index; neither is checked here.
void TDocument::SelectShape(int index, bool notify) {
  DeselectAll();
  engine::TdtpShape* shape = GetCurrentPage()->GetShapes(index);
  if (notify) {
    shape->SetSelected(true);
  } else {
    // The engine's selection event is off while the shape is selected without notice.
    engine::TdtpDocument::TNotifyEvent saved = std::move(OnSelectionChanged);
    // The second argument is the state left behind, the third the state during the scope. The
    // saved handler is declared first so that it outlives the scope that puts it back.
    TSwitchScope quiet([&](bool on) { OnSelectionChanged = on ? saved : nullptr; }, true, false);
    shape->SetSelected(true);
  }
  ShowInEditor(shape, notify);
}

void TDocument::DeselectAll() {
  // Counting down keeps the remaining indices valid as deselected shapes drop out of the list.
  for (int i = GetSelectedCount() - 1; i >= 0; --i) GetSelectedShape(i)->SetSelected(false);
}

void TDocument::ShowInEditor(engine::TdtpShape* shape, bool active) {
  // A drag over the page moves the selection; the editor follows only real clicks.
  if (FInDragOver) return;
  if (!shape) {
    // Goes through FShapeEditor because FCurrentEditor may already be null while the editor still
    // holds a shape.
    FCurrentEditor = FShapeEditor;
    if (FCurrentEditor) FCurrentEditor->SetShape(nullptr);
    FCurrentEditor = nullptr;
    return;
  }
  FCurrentEditor = IsEditedByShapeEditor(*shape) ? FShapeEditor : nullptr;
  if (!FCurrentEditor) return;
  FCurrentEditor->SetShape(shape);
  FCurrentEditor->SetActive(active && FPropertyEditorActive);
}

void TDocument::SetPropertyEditorActive(bool value) {
  // Kept even when no editor is bound, because ShowInEditor combines it with its own argument for
  // the next shape.
  FPropertyEditorActive = value;
  if (FCurrentEditor) FCurrentEditor->SetActive(value);
}

void TDocument::SelectionToEditor() {
  // The click that places a new shape is not a choice of the shape to edit.
  if (FMouseMode == mmPlaceText || FMouseMode == mmPlaceFrame) return;
  const int selected = GetSelectedCount();
  if (selected == 0) ShowInEditor(nullptr, false);
  // With two or more shapes selected neither case applies, and the editor is left as it is.
  if (selected == 1) ShowInEditor(GetSelectedShape(0), true);
}

// Exact types are excluded, so a bubble or a calendar still counts as a target.
bool TDocument::IsFrameTarget(const engine::TdtpShape& shape) {
  return !IsExactly(shape, typeid(TClipartShape)) && !IsExactly(shape, typeid(TMemoShape)) &&
         !IsExactly(shape, typeid(TTextShape)) && !IsExactly(shape, typeid(TFormaShape));
}

bool TDocument::CanDropOnFrame(engine::TdtpShape& frame, const IDragSource& source) const {
  const IDragItem* item = FirstItem(source);
  if (!item || !GetCurrentPage()) return false;
  const bool plainFrame = IsExactly(frame, typeid(TBitmapShape));
  switch (item->Kind()) {
    case IDragItem::TKind::FrameEffect:
      // A frame effect needs a photo to work on, so an empty frame refuses it.
      return plainFrame && !static_cast<TBitmapShape&>(frame).GetEmpty();
    case IDragItem::TKind::MaskEffect: {
      if (!plainFrame) return false;
      const auto* mask = dynamic_cast<const TMskForma*>(
          static_cast<TBitmapShape&>(frame).FindEffectByName(TMskForma::kClassName));
      // A frame without a mask takes one; an existing TMskForma gives way only if its GetNoPerm()
      // is true.
      return mask ? mask->GetNoPerm() : true;
    }
    default:
      return item->AcceptsKinds(FAcceptedDropKinds, *GetCurrentPage());
  }
}

bool TDocument::DragOver(const IDragSource* source, int x, int y) {
  // A nested drag-over while this one repaints the view is not handled again.
  if (!source || FInDragOver) return false;
  TPage* page = GetCurrentPage();
  if (!page) return false;
  // Must be set before any shape is selected below, since ShowInEditor relies on it; the scope
  // clears it on every return.
  TSwitchScope inDragOver([this](bool v) { FInDragOver = v; }, false, true);
  const platform::TFloatPoint p = ClientToDoc({static_cast<float>(x), static_cast<float>(y)});
  if (!page->IsInsideLogicPage(p.X, p.Y)) return false;
  // A logic page that is not editable refuses drags, except on a cover.
  if (!page->GetLogicPage(page->LogicPageIndexAt(p.X, p.Y)).Editable() && !page->IsCover())
    return false;
  const int index = ShapeIndexAt(x, y);
  if (index >= 0) return DragOverShape(*source, index);
  const bool accept = AcceptsWithoutShape(*source);
  // Over no shape the selection is cleared even when the drag is refused.
  DeselectAll();
  return accept;
}

bool TDocument::DragOverShape(const IDragSource& source, int index) {
  engine::TdtpShape& shape = *GetCurrentPage()->GetShapes(index);
  IShared* shared = SharedOf(&shape);
  if (!shared) return false;
  // Filled fixed content refuses a photo but accepts any other drag, without the kind checks below
  // and without selecting the shape.
  if (shared->GetFixedContent() && !shared->GetEmpty()) return !CarriesPhoto(source);
  bool accept = false;
  // A source that is no list is accepted by any frame target, while a list is judged by its first
  // item. Clipart takes text drags only; memo, text and forma shapes take nothing.
  if (IsFrameTarget(shape))
    accept = source.Kind() != IDragSource::TKind::List || CanDropOnFrame(shape, source);
  else if (IsExactly(shape, typeid(TClipartShape)))
    accept = source.Kind() == IDragSource::TKind::Text;
  if (accept && !shape.Selected()) SelectShape(index, true);
  return accept;
}

// Reads the current page unchecked for a list; DragOver has already made sure there is one.
bool TDocument::AcceptsWithoutShape(const IDragSource& source) const {
  if (source.Kind() != IDragSource::TKind::List) return true;
  const IDragItem* item = FirstItem(source);
  return item && item->AcceptsKinds(FAcceptedDropKinds, *GetCurrentPage());
}

void TDocument::ZoomIn() {
  engine::TdtpDocument::ZoomIn();
  // FZoomMode records the last kind of zoom asked for: 0 after a fit, 1 after actual size, 2 after
  // a step in or out.
  FZoomMode = 2;
}

void TDocument::ZoomOut() {
  engine::TdtpDocument::ZoomOut();
  FZoomMode = 2;
}

void TDocument::ZoomFit() {
  ZoomToPage();
  FZoomMode = 0;
}

void TDocument::ZoomActualSize() {
  ZoomActual();
  FZoomMode = 1;
}

}  // namespace album
