// TdtpDocument: pages, the shapes of the current page, selection and focus.
#include "engine/document/dtp_document.h"

#include <algorithm>

namespace engine {

// --- pages ---

TdtpPage* TdtpDocument::GetPages(int index) const {
  // An index out of range gives null, and other methods use this as their range check.
  return index >= 0 && index < GetPageCount() ? FPages[index].get() : nullptr;
}

// Gives -1 for a page that is not in the list.
int TdtpDocument::IndexOfPage(const TdtpPage* page) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (FPages[i].get() == page) return i;
  return -1;
}

bool TdtpDocument::IsCurrentPage(const TdtpPage* page) const {
  // Without the null test, a null page would count as current whenever there is no current page.
  return page && page == GetCurrentPage();
}

// Takes ownership of the page, or makes one of the default size for null. The raw pointer is kept
// because page is empty once it has moved into the list.
int TdtpDocument::AddPage(std::unique_ptr<TdtpPage> page) {
  if (!page) {
    page = std::make_unique<TdtpPage>();
    page->SetDocSize(FDefaultPageWidth, FDefaultPageHeight);
  }
  TdtpPage* added = page.get();
  FPages.push_back(std::move(page));
  const int index = GetPageCount() - 1;
  added->SetDocument(this);
  if (!GetCurrentPage()) {
    // After the last page was deleted the index stands at 0, the same as that of a new first page.
    // Without this reset SetCurrentPageIndex would take it for no change and return early.
    FCurrentPageIndex = -1;
    SetCurrentPageIndex(index);
  }
  ShapeChanged(added);
  DoPageChanged(added);
  return index;
}

// An index equal to the page count appends. The inserted page becomes the current one.
void TdtpDocument::InsertPage(int index, std::unique_ptr<TdtpPage> page) {
  if (index < 0 || index > GetPageCount())
    throw EDocumentError("Cannot insert a page at that position");
  if (!page) page = std::make_unique<TdtpPage>();
  // This runs before the list grows, so the last argument counts the pages from index on:
  // inserting at 1 among 4 pages passes 3.
  RenamePageStreams(index, 1, GetPageCount() - index);
  TdtpPage* inserted = page.get();
  // The old index would soon point at a different page. With -1, SetCurrentPageIndex also does its
  // full work when index equals the old current one.
  FCurrentPageIndex = -1;
  FPages.insert(FPages.begin() + index, std::move(page));
  inserted->SetDocument(this);
  SetModified(true);
  SetCurrentPageIndex(index);
  ChangedPagesFrom(index);
}

// An index out of range is ignored. The streams go while index still names this page, and the
// pointers to it are dropped before erase destroys it.
void TdtpDocument::DeletePage(int index) {
  TdtpPage* page = GetPages(index);
  if (!page) return;
  DeletePageStreams(index);
  page->Clear();
  ShapeRemoved(page);
  if (FLastCopyPage == page) FLastCopyPage = nullptr;
  FPages.erase(FPages.begin() + index);
  SetModified(true);
  ChangedPagesFrom(index);
  ReplacePageCurrent(index);
  Invalidate();
}

// Works like DeletePage, but leaves the page's shapes in place and hands the page to the caller.
// Gives null for a bad index.
std::unique_ptr<TdtpPage> TdtpDocument::ExtractPage(int index) {
  TdtpPage* page = GetPages(index);
  if (!page) return nullptr;
  // The content must be read before DeletePageStreams, as it could not be loaded afterwards.
  page->EnsureLoaded();
  DeletePageStreams(index);
  ShapeRemoved(page);
  if (FLastCopyPage == page) FLastCopyPage = nullptr;
  std::unique_ptr<TdtpPage> extracted = std::move(FPages[index]);
  FPages.erase(FPages.begin() + index);
  SetModified(true);
  ChangedPagesFrom(index);
  ReplacePageCurrent(index);
  Invalidate();
  return extracted;
}

// After the page at index left the list. A current page before it only moves down one place;
// when the current page itself went, the one now at its place (or the new last one) becomes
// current through SetCurrentPageIndex, which loads it.
void TdtpDocument::ReplacePageCurrent(int index) {
  const int current = FCurrentPageIndex;
  if (index < current) {
    FCurrentPageIndex = current - 1;
    return;
  }
  if (index > current) return;
  FCurrentPageIndex = -1;
  // With the last of three pages current and removed, min(2, 1) makes page 1 current. With no page
  // left the index becomes 0, which GetPages answers with null.
  SetCurrentPageIndex(std::max(std::min(current, GetPageCount() - 1), 0));
}

// Pages from index on have changed their place in the list, so each is reported.
void TdtpDocument::ChangedPagesFrom(int index) {
  for (int i = index; i < GetPageCount(); ++i) DoPageChanged(FPages[i].get());
}

void TdtpDocument::CopyPage(int source, int target) {
  std::unique_ptr<TdtpPage> copy = ClonePage(source);
  if (copy) InsertPage(CopyTarget(source, target), std::move(copy));
}

std::unique_ptr<TdtpPage> TdtpDocument::ClonePage(int source) {
  TdtpPage* page = GetPages(source);
  if (!page) return nullptr;
  // A page not read yet would be copied empty.
  page->EnsureLoaded();
  std::unique_ptr<TdtpShape> clone = page->Clone();
  // The cast is checked before release, so the clone is still freed if it is not a page.
  auto* clonedPage = dynamic_cast<TdtpPage*>(clone.get());
  if (!clonedPage) return nullptr;
  clone.release();
  return std::unique_ptr<TdtpPage>(clonedPage);
}

// A target at or after the source moves one place on, so copying page 1 to 1 puts the copy at 2,
// right behind it. Negative targets become 0, and those past the end append.
int TdtpDocument::CopyTarget(int source, int target) const {
  target = std::max(target, 0);
  if (target >= source) ++target;
  return std::min(target, GetPageCount());
}

// The target counts in the list without the page, and so is its final index. Moving page 0 of A B
// C D to 2 gives B C A D. The moved page becomes current.
void TdtpDocument::MovePage(int from, int to) {
  if (from == to) return;
  std::unique_ptr<TdtpPage> page = ExtractPage(from);
  if (!page) return;
  InsertPage(std::clamp(to, 0, GetPageCount()), std::move(page));
}

void TdtpDocument::SetPageCount(int count) {
  // New pages get the default size, and surplus pages are deleted from the end.
  if (count < 0 || count > kMaxPageCount) throw EDocumentError("Invalid page count");
  while (GetPageCount() < count) AddPage(nullptr);
  while (GetPageCount() > count) DeletePage(GetPageCount() - 1);
}

// The page is loaded before it becomes current. A value without a page is accepted and leaves no
// current page.
void TdtpDocument::SetCurrentPageIndex(int value) {
  TdtpPage* next = GetPages(value);
  if (next && !next->Loaded()) LoadPage(value);
  // The page being left is reported here and the new one at the end. Choosing the current page
  // again still reports it once.
  DoPageChanged(GetCurrentPage());
  if (value == FCurrentPageIndex) return;
  if (TdtpPage* current = GetCurrentPage()) {
    // With dpMemoryOverSpeed the page being left gives up its buffers.
    if (FPerformance == dpMemoryOverSpeed) current->FreeBuffers();
  }
  FCurrentPageIndex = value;
  UpdateExtent();
  Invalidate();
  // The focused shape belonged to the page just left.
  SetFocusedShape(nullptr);
  DoPageChanged(GetCurrentPage());
}

void TdtpDocument::SetCurrentPage(TdtpPage* page) { SetCurrentPageIndex(IndexOfPage(page)); }

float TdtpDocument::PageWidth() const {
  const TdtpPage* page = GetCurrentPage();
  return page ? page->GetPageWidth() : 0;
}

float TdtpDocument::PageHeight() const {
  const TdtpPage* page = GetCurrentPage();
  return page ? page->GetPageHeight() : 0;
}

void TdtpDocument::SetPageWidth(float value) {
  if (TdtpPage* page = GetCurrentPage()) page->SetPageWidth(value);
}

void TdtpDocument::SetPageHeight(float value) {
  if (TdtpPage* page = GetCurrentPage()) page->SetPageHeight(value);
}

// --- shapes of the current page ---

int TdtpDocument::AddShape(std::unique_ptr<TdtpShape> shape) {
  TdtpPage* page = GetCurrentPage();
  // Without a current page the shape is destroyed along with the parameter.
  if (!page) return -1;
  const int index = page->AddShape(std::move(shape));
  ShapeListChanged();
  return index;
}

void TdtpDocument::DeleteShape(int index) {
  TdtpPage* page = GetCurrentPage();
  if (!page) return;
  if (TdtpShape* shape = page->GetShapes(index)) {
    // DeleteShape is about to destroy the shape, so the pointers to it go first. OnFocusShape is
    // not called for this.
    if (FFocusedShape == shape) FFocusedShape = nullptr;
    if (FMouseDownShape == shape) FMouseDownShape = nullptr;
  }
  page->DeleteShape(index);
  ShapeListChanged();
}

void TdtpDocument::ExchangeShapes(int a, int b) {
  TdtpPage* page = GetCurrentPage();
  if (!page) return;
  page->ExchangeShapes(a, b);
  ShapeListChanged();
}

// The caller becomes the owner of the shape.
std::unique_ptr<TdtpShape> TdtpDocument::ExtractShape(TdtpShape* shape) {
  TdtpPage* page = GetCurrentPage();
  if (!page) return nullptr;
  std::unique_ptr<TdtpShape> extracted = page->ExtractShape(shape);
  ShapeListChanged();
  return extracted;
}

// The shape leaves the page but is not destroyed. FRemovedShapes owns it until FreeRemovedShapes
// runs, so pointers to it stay valid until then. A shape that is not on the current page is
// ignored.
void TdtpDocument::RemoveShape(TdtpShape* shape) {
  TdtpPage* page = GetCurrentPage();
  if (!page || page->IndexOfShape(shape) < 0) return;
  ShapeRemoved(shape);
  std::unique_ptr<TdtpShape> removed = page->ExtractShape(shape);
  if (removed) FRemovedShapes.push_back(std::move(removed));
  ShapeListChanged();
}

void TdtpDocument::FreeRemovedShapes() { FRemovedShapes.clear(); }

int TdtpDocument::GetShapeCount() const {
  const TdtpPage* page = GetCurrentPage();
  return page ? page->GetShapeCount() : 0;
}

TdtpShape* TdtpDocument::GetShapes(int index) const {
  const TdtpPage* page = GetCurrentPage();
  return page ? page->GetShapes(index) : nullptr;
}

// --- selection and focus ---

int TdtpDocument::GetSelectedCount() const {
  int count = 0;
  for (int i = 0; i < GetShapeCount(); ++i)
    if (GetShapes(i)->Selected()) ++count;
  return count;
}

// Counts selected shapes from 0 in list order and gives null past the last, which ends the
// callers' loops. Each call scans anew, so a loop that deselects shapes as it goes would skip
// some.
TdtpShape* TdtpDocument::GetSelectedShape(int n) const {
  for (int i = 0; i < GetShapeCount(); ++i) {
    TdtpShape* shape = GetShapes(i);
    if (shape->Selected() && n-- == 0) return shape;
  }
  return nullptr;
}

bool TdtpDocument::HasSelection() const { return GetSelectedShape(0) != nullptr; }

void TdtpDocument::ClearSelection() {
  BeginUpdate();
  // EndUpdate must also run on an exception, or the update count would stay raised and focus
  // events would be held back.
  try {
    for (int i = 0; i < GetShapeCount(); ++i) GetShapes(i)->SetSelected(false);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TdtpDocument::ToggleSelected(TdtpShape* shape) {
  if (shape) shape->SetSelected(!shape->Selected());
}

void TdtpDocument::DeleteSelection() {
  CheckNotBusy();
  BeginUpdate();
  try {
    // Running backwards keeps the indexes still to be visited valid after each deletion. Shapes
    // that do not allow deletion stay.
    for (int i = GetShapeCount() - 1; i >= 0; --i) {
      const TdtpShape* shape = GetShapes(i);
      if (shape && shape->Selected() && shape->AllowDelete()) DeleteShape(i);
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TdtpDocument::SetFocusedShape(TdtpShape* shape) {
  if (FFocusedShape == shape) return;
  FFocusedShape = shape;
  // The new focus is stored at once, and only the event is held back.
  if (FUpdateCount > 0) {
    FFocusChangedHeld = true;
    return;
  }
  if (OnFocusShape) OnFocusShape(this, shape);
}

TdtpShape* TdtpDocument::GetFocusedShape() const {
  const TdtpPage* page = GetCurrentPage();
  // FFocusedShape may name a shape that is not on the current page, and then counts as no focus.
  return page && FFocusedShape && page->IndexOfShape(FFocusedShape) >= 0 ? FFocusedShape : nullptr;
}

void TdtpDocument::SendBackward() {
  CheckNotBusy();
  // Running upwards moves each selected shape by one place and keeps their order: A b c with b and
  // c selected becomes b A c, then b c A. Selected shapes already at the start stay there.
  for (int i = 1; i < GetShapeCount(); ++i)
    if (!GetShapes(i - 1)->Selected() && GetShapes(i)->Selected()) ExchangeShapes(i - 1, i);
}

void TdtpDocument::BringForward() {
  CheckNotBusy();
  // Runs downwards, since upwards the same shape would be met and exchanged again at each step and
  // end up in front of everything.
  for (int i = GetShapeCount() - 2; i >= 0; --i)
    if (!GetShapes(i + 1)->Selected() && GetShapes(i)->Selected()) ExchangeShapes(i + 1, i);
}

}  // namespace engine
