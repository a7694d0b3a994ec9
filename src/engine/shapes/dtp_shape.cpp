/*
 * Keeps a tree of shapes in which each parent owns its children and a child holds plain pointers
 * to its parent and document. Edits that can be undone hand the old state to the document before
 * they change anything. Changed then marks the shapes up the tree as modified and notifies
 * listeners, at once or at the end of a BeginUpdate bracket. Cached images are invalidated upwards
 * through the parents by setting their buffer scale to 0. A shape may live without a document,
 * which turns undo recording and screen invalidation into no-ops.
 */
#include "engine/shapes/dtp_shape.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "engine/pixels/canvas32.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/shape_document.h"
#include "platform/guid.h"
#include "platform/number_text.h"

namespace engine {

TdtpShape::TdtpShape() : FId(platform::NewGuidString()) {}

TdtpShape::~TdtpShape() = default;

// --- children ---

int TdtpShape::GetShapeCount() const { return static_cast<int>(FShapes.size()); }

// Gives null for an index out of range; DeleteShape and ExchangeShapes rely on this as their range
// check.
TdtpShape* TdtpShape::GetShapes(int index) const {
  return index >= 0 && index < GetShapeCount() ? FShapes[index].get() : nullptr;
}

int TdtpShape::GetIndex() const { return FParent ? FParent->IndexOfShape(this) : -1; }

int TdtpShape::IndexOfShape(const TdtpShape* child) const {
  for (int i = 0; i < GetShapeCount(); ++i)
    if (FShapes[i].get() == child) return i;
  return -1;
}

int TdtpShape::AddShape(std::unique_ptr<TdtpShape> child) {
  if (!child) return -1;
  const int index = GetShapeCount();
  // Kind 1 notes an added child by its index alone, whereas the removals below use kind 2 and pass
  // the child itself.
  StoreUndoInteger(1, "", index);
  // Taken before the move, after which child is null.
  TdtpShape* added = child.get();
  FShapes.push_back(std::move(child));
  added->SetDocument(FDocument);
  added->SetParent(this);
  Repaint();
  Changed();
  return index;
}

void TdtpShape::InsertShape(int index, std::unique_ptr<TdtpShape> child) {
  if (!child) return;
  // Out-of-range positions are clamped: with three children, -1 inserts at the front and 99
  // appends at 3.
  if (index < 0) index = 0;
  if (index > GetShapeCount()) index = GetShapeCount();
  StoreUndoInteger(1, "", index);
  TdtpShape* inserted = child.get();
  FShapes.insert(FShapes.begin() + index, std::move(child));
  inserted->SetParent(this);
  inserted->SetDocument(FDocument);
  Repaint();
  Changed();
}

void TdtpShape::DeleteShape(int index) {
  TdtpShape* child = GetShapes(index);
  if (!child) return;
  // Recorded first, while the child still has its parent, document and selection state.
  StoreUndoShape(2, child);
  Repaint();
  DeleteTempStreams(*child);
  // Deselecting and ShapeRemoved need the document, so both come before the child's pointers are
  // cleared.
  child->SetSelected(false);
  if (FDocument) FDocument->ShapeRemoved(child);
  child->SetParent(nullptr);
  child->SetDocument(nullptr);
  // Looked up again instead of reusing index, because the document has been called in between. The
  // erase destroys the child.
  FShapes.erase(FShapes.begin() + IndexOfShape(child));
  Changed();
}

// Hands ownership to the caller, or returns null if the shape is not a direct child. Unlike
// DeleteShape it keeps the temporary streams and does not call ShapeRemoved, as the child lives
// on.
std::unique_ptr<TdtpShape> TdtpShape::ExtractShape(TdtpShape* child) {
  const int index = IndexOfShape(child);
  if (index < 0) return nullptr;
  StoreUndoShape(2, child);
  Repaint();
  child->SetSelected(false);
  child->SetParent(nullptr);
  child->SetDocument(nullptr);
  std::unique_ptr<TdtpShape> extracted = std::move(FShapes[index]);
  // The move leaves a null slot, which must be gone before Changed lets listeners walk the
  // children.
  FShapes.erase(FShapes.begin() + index);
  Changed();
  return extracted;
}

void TdtpShape::ExchangeShapes(int i, int j) {
  if (i == j || !GetShapes(i) || !GetShapes(j)) return;
  std::swap(FShapes[i], FShapes[j]);
  FShapes[i]->Repaint();
  FShapes[j]->Repaint();
  Changed();
}

int TdtpShape::RemoveShape(TdtpShape* child) {
  const int index = IndexOfShape(child);
  // An index of -1 for a stranger is harmless, since DeleteShape ignores it, and it is returned as
  // the result.
  DeleteShape(index);
  return index;
}

void TdtpShape::Clear() {
  while (GetShapeCount() > 0) DeleteShape(0);
}

void TdtpShape::ClearShapes() {
  BeginUpdate();
  // Without the catch, a throwing deletion would leave the update counter raised and hold back
  // later notifications.
  try {
    // Runs from the end and stops at the first fixed child, so children before it stay as well: of
    // A, fixed B, C and D, just D and C go.
    for (int i = GetShapeCount() - 1; i >= 0 && !FShapes[i]->Fixed(); --i) DeleteShape(i);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TdtpShape::GetResourceNames(std::vector<std::string>& names) const {
  for (const auto& child : FShapes) child->GetResourceNames(names);
}

// --- undo recording ---

bool TdtpShape::IsRecording() const {
  return FDocument && (FDocument->UndoEnabled() || FDocument->IsUndoing());
}

// Needs a document, which IsRecording has checked. If undo is not enabled, recording can only mean
// that an undo is running, so the command is its reverse and belongs to redo.
void TdtpShape::RecordCommand(std::unique_ptr<TdtpCommand> command) {
  if (FDocument->UndoEnabled())
    FDocument->AddUndo(std::move(command));
  else
    FDocument->AddRedo(std::move(command));
}

void TdtpShape::StoreUndo(uint8_t kind, const std::string& name, const std::string& value) {
  // The record names the shape by number, not by pointer, so it cannot dangle when the shape is
  // deleted.
  if (IsRecording()) RecordCommand(std::make_unique<TdtpCommand>(kind, name, value, FShapeNumber));
}

void TdtpShape::StoreUndoFloat(uint8_t kind, const std::string& name, double value) {
  StoreUndo(kind, name, platform::FloatToText(value));
}

void TdtpShape::StoreUndoInteger(uint8_t kind, const std::string& name, int value) {
  StoreUndo(kind, name, std::to_string(value));
}

void TdtpShape::StoreUndoBoolean(uint8_t kind, const std::string& name, bool value) {
  StoreUndo(kind, name, value ? "True" : "False");
}

void TdtpShape::BeginUndo(const std::string& caption) {
  if (FDocument) FDocument->BeginUndo(caption);
}

void TdtpShape::EndUndo() {
  if (FDocument) FDocument->EndUndo();
}

void TdtpShape::DisableUndo() {
  if (FDocument) FDocument->DisableUndo();
}

void TdtpShape::EnableUndo() {
  if (FDocument) FDocument->EnableUndo();
}

bool TdtpShape::IsUndoEnabled() const { return FDocument && FDocument->UndoEnabled(); }

bool TdtpShape::IsUndoing() const { return FDocument && FDocument->IsUndoing(); }

// --- change notification ---

void TdtpShape::Changed() {
  // Values arriving from a file are not edits, so they neither mark the shape as modified nor
  // notify.
  if (FDocument && FDocument->IsLoading()) return;
  SetModified(true);
  if (FUpdateCount > 0) {
    // The modified mark is already set; just the notification waits, and many changes in a bracket
    // end in one from EndUpdate.
    FChangePending = true;
    return;
  }
  if (OnChange) OnChange(this);
  if (FDocument) FDocument->ShapeChanged(this);
  FChangePending = false;
}

void TdtpShape::BeginUpdate() { ++FUpdateCount; }

void TdtpShape::EndUpdate() {
  if (FUpdateCount <= 0) {
    // An unmatched call must not leave the counter negative: later brackets would never fire.
    FUpdateCount = 0;
    throw std::runtime_error("EndUpdate called more often than BeginUpdate");
  }
  // Brackets nest, and only the outermost one sends what is pending.
  if (--FUpdateCount == 0 && FChangePending) Changed();
}

void TdtpShape::AssignEvents(const TdtpShape& source) {
  OnChange = source.OnChange;
  OnEditClosed = source.OnEditClosed;
  OnBoundsChanged = source.OnBoundsChanged;
  const int count = std::min(GetShapeCount(), source.GetShapeCount());
  for (int i = 0; i < count; ++i) {
    TdtpShape& mine = *FShapes[i];
    const TdtpShape& theirs = *source.FShapes[i];
    // Children are paired by position, and a pair of different classes is skipped with its whole
    // subtree. The string_view makes this compare the text, not the pointers.
    if (std::string_view(mine.ClassName()) == theirs.ClassName()) mine.AssignEvents(theirs);
  }
}

// --- lifecycle hooks ---

void TdtpShape::DoEditClosed() {
  if (OnEditClosed) OnEditClosed(this);
}

// A shape without an editor ends the edit at once, or the document would stay in edit mode.
void TdtpShape::BeginEdit() {
  DoEditClosed();
  if (FDocument) FDocument->EndShapeEdit(false);
}

void TdtpShape::LoadError(const std::string& message) {
  if (FDocument) FDocument->DoLoadError(this, message);
}

// --- state ---

void TdtpShape::SetDocument(IShapeDocument* document) {
  if (document == FDocument) return;
  FDocument = document;
  // Each new document gives a new number, while detaching keeps the old one. The shape takes its
  // number before its children do.
  if (FDocument) FShapeNumber = FDocument->NextShapeNumber();
  Repaint();
  for (const auto& child : FShapes) child->SetDocument(document);
}

void TdtpShape::SetParent(TdtpShape* parent) {
  if (parent == FParent) return;
  // Sets just the back pointer; the caller keeps FShapes in step.
  FParent = parent;
  Repaint();
}

void TdtpShape::SetName(const std::string& name) {
  if (name == FName) return;
  FName = name;
  Changed();
}

void TdtpShape::SetModified(bool value) {
  FModified = value;
  // The two directions differ: true climbs to the parents and the document, false descends to the
  // children and leaves the parents and the document alone.
  if (!value) {
    for (const auto& child : FShapes) child->SetModified(false);
    return;
  }
  if (FParent) FParent->SetModified(true);
  if (FDocument) FDocument->SetModified(true);
}

void TdtpShape::SetMasterAlpha(int value) {
  if (value == FMasterAlpha) return;
  StoreUndoFloat(0, "MasterAlpha", FMasterAlpha);
  FMasterAlpha = value;
  Repaint();
  Changed();
}

void TdtpShape::SetSelected(bool value) {
  // Selecting can be refused, but deselecting always goes through.
  if (value == FSelected || (value && !FAllowSelect)) return;
  FSelected = value;
  if (FDocument) FDocument->SelectionChanged();
  InvalidateScreen();
}

void TdtpShape::SetAllowSelect(bool value) {
  if (value == FAllowSelect) return;
  InvalidateScreen();
  FAllowSelect = value;
  InvalidateScreen();
}

void TdtpShape::SetVisible(bool value) {
  if (value == FVisible) return;
  if (!value) SetSelected(false);
  FVisible = value;
  Repaint();
  Changed();
}

void TdtpShape::SetShowHint(bool value) {
  FShowHint = value;
  // An explicit value ends the inheritance from the document.
  FParentShowHint = false;
}

bool TdtpShape::GetShowHint() const {
  // The condition covers both operands of &&, so an inheriting shape without a document falls back
  // to its own flag.
  return FParentShowHint && FDocument ? FDocument->ShowHint() : FShowHint;
}

std::string TdtpShape::GetHint() const {
  if (!FHint.empty()) return FHint;
  std::string name;
  GetDefaultName(name);
  return name;
}

void TdtpShape::SetAnchors(TdtpAnchors value) {
  if (value == FAnchors) return;
  FAnchors = value;
  Changed();
}

void TdtpShape::SetPreserveAspect(bool value) {
  if (value == FPreserveAspect) return;
  // The ratio is taken at the moment of switching on, 40 by 30 giving about 1.33. Setting true
  // again does not renew it; StoreAspectRatio does.
  if (value) StoreAspectRatio();
  FPreserveAspect = value;
}

void TdtpShape::StoreAspectRatio() {
  FPreserveAspect = true;
  // A shape of height 0 has no ratio to keep; 0 switches the aspect rule off in ConstrainSize.
  FAspectRatio = FDocHeight != 0 ? FDocWidth / FDocHeight : 0;
}

void TdtpShape::SetGrouped(bool value) {
  if (value == FGrouped) return;
  FGrouped = value;
  Refresh();
}

bool TdtpShape::IsEditing() const { return FDocument && FDocument->EditedShape() == this; }

// --- handles ---

void TdtpShape::EnsureHandlePainter() {
  if (!FHandlePainter) {
    if (FDocument) FHandlePainter = FDocument->CreateHandlePainter(this);
    // The document may decline to supply a painter, so the standard one fills in and callers can
    // use FHandlePainter without a test.
    if (!FHandlePainter) FHandlePainter = std::make_unique<TdtpHandlePainter>();
  }
  FHandlePainter->SetShape(this);
}

void TdtpShape::UpdateHandles() {
  EnsureHandlePainter();
  FHandlePainter->BuildHandles();
}

void TdtpShape::PaintHandles(TCanvas32& canvas) {
  if (!FDocument) return;
  // Rebuilt for each painting, so the handles follow the current geometry.
  UpdateHandles();
  FHandlePainter->PaintSelection(canvas);
}

void TdtpShape::PaintDragLines(TCanvas32& canvas) {
  if (!FDocument) return;
  EnsureHandlePainter();
  FHandlePainter->PaintDragLines(canvas);
}

void TdtpShape::DrawXorFrame(TCanvas32& canvas, const platform::TRect& rect,
                             platform::TColor color) {
  // With an XOR pen, drawing the same frame a second time restores the pixels; the clear brush
  // leaves the inside untouched.
  canvas.Pen = {platform::Color32FromColor(color), psDot, pmXor, 1};
  canvas.Brush.Style = bsClear;
  canvas.Rectangle(rect);
}

// --- render buffer and cache invalidation ---

void TdtpShape::FreeBuffer() {
  FBuffer.reset();
  FBufferScale = 0;
  FRotatedBuffer.Clear();
}

void TdtpShape::FreeBuffers() {
  FreeBuffer();
  for (const auto& child : FShapes) child->FreeBuffers();
}

void TdtpShape::ClearCache() {
  // A scale of 0 marks a buffer as outdated without freeing it. The ancestors are included because
  // their cached images may contain this shape.
  for (TdtpShape* s = this; s; s = s->FParent) s->FBufferScale = 0;
}

void TdtpShape::InvalidateScreen() {
  if (FDocument) FDocument->InvalidateShape(this);
}

void TdtpShape::Repaint() {
  InvalidateScreen();
  // Leaves the shape's own buffer valid, which suits changes of visibility or master alpha; use
  // Refresh when its content changes.
  if (FParent) FParent->ClearCache();
}

void TdtpShape::Refresh() {
  ClearCache();
  // Before Repaint, so that the invalidation works with the new curbs.
  UpdateCurbs();
  Repaint();
}

void TdtpShape::RefreshAll() {
  ClearCache();
  // The children come first, so UpdateCurbs below runs against their updated state.
  for (const auto& child : FShapes) child->RefreshAll();
  UpdateCurbs();
  Repaint();
}

void TdtpShape::MaskBitmap(platform::TBitmap32& bitmap, platform::TColor32 color) const {
  platform::TColor32* p = bitmap.Bits();
  // Widened before multiplying, so that a large bitmap cannot overflow int.
  const size_t count = static_cast<size_t>(bitmap.Width()) * bitmap.Height();
  // Inverts the coverage: fully transparent pixels keep their colour and become opaque, and all
  // others turn into the given colour, an alpha of 1 counting the same as 255.
  for (size_t i = 0; i < count; ++i)
    p[i] = platform::AlphaComponent(p[i]) == 0 ? platform::SetAlpha(p[i], 0xFF) : color;
}

}  // namespace engine
