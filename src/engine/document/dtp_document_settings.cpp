// TdtpDocument: the document's settings and page defaults.
#include "engine/document/dtp_document.h"

namespace engine {

// --- settings ---

template <class T>
void TdtpDocument::SetDefault(T& field, T value) {
  // An equal value ends here, so setting a default to what it already is neither marks the
  // document changed nor repaints. Pages are not marked modified by this path, unlike the setters
  // that call MarkDefaultPagesStale.
  if (field == value) return;
  field = value;
  DocumentChanged();
  Invalidate();
}

// Has no old value to compare with, so each call counts as a change, even when the picture ends up
// the same.
void TdtpDocument::DefaultBackgroundChanged() {
  MarkDefaultPagesStale();
  DocumentChanged();
  Invalidate();
}

void TdtpDocument::MarkDefaultPagesStale() {
  // GetIsDefaultPage loads a page that has not been read yet, so this loop can load the whole
  // document. SetModified(true) also marks the page's thumbnail stale.
  for (const auto& page : FPages)
    if (page->GetIsDefaultPage()) page->SetModified(true);
}

// Reads both size fields, so a setter must store its new value before calling this.
void TdtpDocument::ResizeDefaultPages() {
  for (const auto& page : FPages)
    if (page->GetIsDefaultPage()) page->SetDocSize(FDefaultPageWidth, FDefaultPageHeight);
}

void TdtpDocument::SetDefaultBackgroundTiled(bool value) {
  if (FDefaultBackgroundTiled == value) return;
  FDefaultBackgroundTiled = value;
  MarkDefaultPagesStale();
  DocumentChanged();
  Invalidate();
}

void TdtpDocument::SetDefaultPageColor(platform::TColor value) {
  if (FDefaultPageColor == value) return;
  FDefaultPageColor = value;
  MarkDefaultPagesStale();
  DocumentChanged();
  Invalidate();
}

void TdtpDocument::SetDefaultPageWidth(float value) {
  if (FDefaultPageWidth == value) return;
  FDefaultPageWidth = value;
  ResizeDefaultPages();
  DocumentChanged();
  Invalidate();
}

void TdtpDocument::SetDefaultPageHeight(float value) {
  if (FDefaultPageHeight == value) return;
  FDefaultPageHeight = value;
  ResizeDefaultPages();
  DocumentChanged();
  Invalidate();
}

void TdtpDocument::SetDefaultGridColor(platform::TColor value) {
  SetDefault(FDefaultGridColor, value);
}
void TdtpDocument::SetDefaultGridSize(float value) { SetDefault(FDefaultGridSize, value); }
void TdtpDocument::SetDefaultMarginBottom(float value) { SetDefault(FDefaultMarginBottom, value); }
void TdtpDocument::SetDefaultMarginLeft(float value) { SetDefault(FDefaultMarginLeft, value); }
void TdtpDocument::SetDefaultMarginRight(float value) { SetDefault(FDefaultMarginRight, value); }
void TdtpDocument::SetDefaultMarginTop(float value) { SetDefault(FDefaultMarginTop, value); }
void TdtpDocument::SetShowMargins(bool value) { SetDefault(FShowMargins, value); }

// Affects the view and not the document's content, so it repaints without calling DocumentChanged.
void TdtpDocument::SetQuality(TStretchFilter value) {
  if (FQuality == value) return;
  FQuality = value;
  Invalidate();
}

void TdtpDocument::SetHelperMethod(THelperMethod value) {
  if (FHelperMethod == value) return;
  FHelperMethod = value;
  Invalidate();
}

void TdtpDocument::SetHitSensitivity(float value) {
  FHitSensitivity = value;
  BuildHitOffsets();
}

void TdtpDocument::SetHotzoneScrolling(TdtpHZScrollingType value) {
  FHotzoneScrolling = value;
  // Dropping the timer is what stops the scrolling. A change between two scrolling types keeps the
  // timer that is already running.
  if (value == hzsNoScroll) {
    FHotzoneTimer.reset();
    return;
  }
  if (FHotzoneTimer) return;
  FHotzoneTimer = platform::CreateTimer();
  FHotzoneActive = false;
  StartHotzoneTimer();
}

void TdtpDocument::SetMode(TdtpViewerModeType value) {
  // A read-only document refuses edit mode silently and keeps its present mode.
  if (value == vmEdit && FReadOnly) return;
  if (FMode == value) return;
  FMode = value;
  ClearSelection();
  // Leaving a drag through SetDragState ends a move or rubber band without applying it.
  SetDragState(0);
}

void TdtpDocument::SetReadOnly(bool value) {
  // There is no test for an equal value: setting true again still clears the selection. Setting
  // false does not bring back the edit mode that true had ended.
  FReadOnly = value;
  if (!value) return;
  ClearSelection();
  SetDragState(0);
  if (FMode == vmEdit) FMode = vmBrowse;
}

void TdtpDocument::SetThumbnailWidth(int value) {
  // Clamping comes before the comparison, so a request that clamps to the present width keeps the
  // pages' thumbnails.
  value = ClampThumbnailSize(value, FThumbnailWidth);
  if (FThumbnailWidth == value) return;
  FThumbnailWidth = value;
  for (const auto& page : FPages) page->SetThumbnail(nullptr);
}

void TdtpDocument::SetThumbnailHeight(int value) {
  value = ClampThumbnailSize(value, FThumbnailHeight);
  if (FThumbnailHeight == value) return;
  FThumbnailHeight = value;
  for (const auto& page : FPages) page->SetThumbnail(nullptr);
}

void TdtpDocument::SetUndoEnabled(bool value) {
  FUndoSwitch = value;
  // Switching undo off also discards the steps recorded so far, for redo as well.
  if (!value) ClearUndo();
}

void TdtpDocument::SetUseNorvik(bool value) {
  FUseNorvik = value;
  if (value) FCopyBuffer.clear();
}

}  // namespace engine
