// TdtpDocument: construction, pages, shapes of the current page, selection, notifications,
// counters, settings and the animation timer.
#include "engine/document/dtp_document.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/pixels/canvas32.h"
#include "engine/resources/dtp_resource_thread.h"
#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/dtp_w2k3_handle_painter.h"
#include "platform/kernels.h"
#include "platform/resamplers.h"

namespace engine {

namespace {

// The system's millisecond tick count, wrapping as a 32-bit value.
uint32_t TickCount() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::string NumberedName(const char* format, int index) {
  char name[32];
  std::snprintf(name, sizeof name, format, index + 1);
  return name;
}

template <class Kernel>
std::unique_ptr<platform::TCustomResampler> KernelResampler() {
  return std::make_unique<platform::TKernelResampler>(std::make_unique<Kernel>(),
                                                      platform::kmTableLinear);
}

}  // namespace

TdtpDocument::TResourceScope::TResourceScope() { LockResources(); }
TdtpDocument::TResourceScope::~TResourceScope() { UnlockResources(); }

TdtpDocument::TUndoGroup::~TUndoGroup() noexcept(false) {
  if (std::uncaught_exceptions() == FUncaught) {
    FDocument.EndUndo();
    return;
  }
  try {
    FDocument.EndUndo();
  } catch (const std::exception&) {
    // The exception already leaving the scope is the one to report.
  }
}

// --- lifecycle ---

TdtpDocument::TdtpDocument()
    : FArchive(std::make_unique<TzsStorage>()),
      FDefaultBackground(std::make_unique<TdtpBitmapResource>()),
      FFontManager(std::make_unique<TdtpFontManager>()) {
  FDefaultBackground->SetOwner(this);
  FDefaultBackground->OnChanged = [this](TdtpResource&) { DefaultBackgroundChanged(); };
  FAnimationTimer = platform::CreateTimer();
  FAnimationTimer->SetInterval(kAnimationInterval);
  FAnimationTimer->OnTimer = [this] { AnimateTimer(); };
  InitProperties();
  DisableUndo();
  AddPage(nullptr);
  EnableUndo();
  SetModified(false);
}

TdtpDocument::~TdtpDocument() {
  FAnimationTimer.reset();
  FHintTimer.reset();
  FHotzoneTimer.reset();
  FUndoList.clear();
  FRedoList.clear();
  FRemovedShapes.clear();
  FPages.clear();
  FDefaultBackground->OnChanged = nullptr;
  FDefaultBackground.reset();
}

void TdtpDocument::SetParent(IControlWindow* window) {
  SetWindow(window);
  DisableUndo();
  try {
    ZoomActual();
  } catch (...) {
    EnableUndo();
    throw;
  }
  EnableUndo();
  if (window) DoPageChanged(GetCurrentPage());
}

void TdtpDocument::InitProperties() {
  FAllowKeyInput = true;
  FArchiveDirect = false;
  FAutoPageUpdate = false;
  FAutoWidth = true;
  FDefaultBackgroundTiled = false;
  FDefaultGridColor = 0xFFFFC0;
  FDefaultGridSize = 5;
  FDefaultMarginBottom = FDefaultMarginLeft = FDefaultMarginRight = FDefaultMarginTop = 10;
  FDefaultPageColor = 0xFFFFFF;
  FDefaultPageHeight = 297;
  FDefaultPageWidth = 210;
  FHandleColor = 0xFFFFFF;
  FHandleEdgeColor = 0;
  FHandlePainter = hpW2K3Handle;
  FHelperMethod = hmNone;
  FHintHidePause = 2500;
  FHintPause = 500;
  FHintShortPause = 50;
  FHitSensitivity = 1;
  FHotzoneScrolling = hzsNoScroll;
  FMode = vmEdit;
  FMultiSelectMethod = msmSimple;
  FOptimizedPrinting = false;
  FPageUpdateInterval = 2000;
  FPerformance = dpMemoryOverSpeed;
  FPrintQuality = pqLow;
  FQuality = sfLinear;
  FReadOnly = false;
  FRenderAtScreenRes = false;
  FRenderDpm = FScale = TdtpPage::kPreviewDpm;
  FShowMargins = true;
  FSnapToGrid = false;
  FStepAngle = 0;
  FStoreThumbnails = true;
  FThumbnailHeight = 60;
  FThumbnailWidth = 80;
  FUndoSwitch = true;
  FUndoPastSave = false;
  FUseNorvik = true;
  FViewStyle = vsPrintLayout;
  FZoomPercent = 100;
  BuildHitOffsets();
}

void TdtpDocument::Clear() {
  for (const auto& page : FPages) {
    page->Clear();
    ShapeRemoved(page.get());
  }
  FPages.clear();
  FCurrentPageIndex = -1;
  FLastCopyPage = nullptr;
  ClearUndo();
  FArchive->Clear();
  FDefaultBackground->Clear();
}

void TdtpDocument::NewDocument() {
  Clear();
  FCurrentPageIndex = -1;
  FHandleColor = 0xFFFFFF;
  FHandleEdgeColor = 0;
  FHotzoneScrolling = hzsNoScroll;
  SetModified(true);
  FQuality = sfLinear;
  FRenderDpm = FScale = TdtpPage::kPreviewDpm;
  FThumbnailHeight = 60;
  FThumbnailWidth = 80;
  FViewStyle = vsPrintLayout;
  FStepAngle = 0;
  FStoreThumbnails = true;
  FShowMargins = true;
  FDefaultMarginBottom = FDefaultMarginLeft = FDefaultMarginRight = FDefaultMarginTop = 10;
  FDefaultPageColor = 0xFFFFFF;
  FDefaultPageHeight = 297;
  FDefaultPageWidth = 210;
  FDefaultGridColor = 0xFFFFC0;
  FDefaultGridSize = 5;
  Invalidate();
}

// --- resamplers and stream names ---

std::unique_ptr<platform::TCustomResampler> TdtpDocument::FilterToResampler(TStretchFilter filter) {
  switch (filter) {
    case sfNearest:
      return std::make_unique<platform::TNearestResampler>();
    case sfDraft:
      return std::make_unique<platform::TDraftResampler>();
    case sfLinear:
      return std::make_unique<platform::TLinearResampler>();
    case sfCosine:
      return KernelResampler<platform::TCosineKernel>();
    case sfLanczos:
      return KernelResampler<platform::TLanczosKernel>();
    case sfMitchell:
      return KernelResampler<platform::TMitchellKernel>();
    default:
      break;
  }
  throw EDocumentError("FilterToResampler " + std::to_string(static_cast<int>(filter)));
}

std::unique_ptr<platform::TCustomResampler> TdtpDocument::DuplicateFilter(
    const platform::TCustomResampler& resampler) {
  // Draft derives from linear: test it first.
  if (dynamic_cast<const platform::TDraftResampler*>(&resampler))
    return std::make_unique<platform::TDraftResampler>();
  if (dynamic_cast<const platform::TLinearResampler*>(&resampler))
    return std::make_unique<platform::TLinearResampler>();
  if (dynamic_cast<const platform::TNearestResampler*>(&resampler))
    return std::make_unique<platform::TNearestResampler>();
  if (const auto* kernel = dynamic_cast<const platform::TKernelResampler*>(&resampler)) {
    const platform::TCustomKernel& k = kernel->Kernel();
    if (dynamic_cast<const platform::TLanczosKernel*>(&k))
      return KernelResampler<platform::TLanczosKernel>();
    if (dynamic_cast<const platform::TMitchellKernel*>(&k))
      return KernelResampler<platform::TMitchellKernel>();
    if (dynamic_cast<const platform::TCosineKernel*>(&k))
      return KernelResampler<platform::TCosineKernel>();
  }
  throw EDocumentError("DuplicateFilter");
}

std::string TdtpDocument::PageStreamName(int index) { return NumberedName("Page%.4d.xml", index); }

std::string TdtpDocument::ThumbStreamName(int index) {
  return NumberedName("Thumb%.4d.bmp", index);
}

std::unique_ptr<platform::TCustomResampler> TdtpDocument::CreateQualityResampler() const {
  return FilterToResampler(FQuality);
}

std::unique_ptr<TdtpHandlePainter> TdtpDocument::CreateHandlePainter(TdtpShape* shape) {
  std::unique_ptr<TdtpHandlePainter> painter;
  switch (FHandlePainter) {
    case hpStippleHandle:
      painter = std::make_unique<TdtpHandlePainter>();
      break;
    case hpW2K3Handle:
      painter = std::make_unique<TdtpW2K3HandlePainter>();
      break;
    case hpCustomHandle:
      if (OnCreateHandlePainter) OnCreateHandlePainter(this, shape, painter);
      break;
  }
  return painter;
}

// --- update bracket, busy, printing, cursor ---

void TdtpDocument::BeginUpdate() { ++FUpdateCount; }

void TdtpDocument::EndUpdate() {
  if (--FUpdateCount < 0) {
    // Left negative, every later bracket would hold its events back for good.
    FUpdateCount = 0;
    throw EDocumentError("EndUpdate called more often than BeginUpdate");
  }
  if (FUpdateCount > 0) return;
  if (FShapeChangedHeld) {
    FShapeChangedHeld = false;
    if (OnShapeChanged) OnShapeChanged(this, nullptr);
  }
  if (FSelectionChangedHeld) {
    FSelectionChangedHeld = false;
    if (OnSelectionChanged) OnSelectionChanged(this);
  }
  if (FFocusChangedHeld) {
    FFocusChangedHeld = false;
    if (OnFocusShape) OnFocusShape(this, GetFocusedShape());
  }
}

void TdtpDocument::CheckNotBusy() const {
  if (IsBusy()) throw EDocumentError(kBusyError);
}

void TdtpDocument::BeginBusy(int16_t cursor) {
  UpdateCursor(cursor);
  ++FBusyCount;
}

// An extra call is ignored: below 0 the next BeginBusy would not count as busy.
void TdtpDocument::EndBusy() {
  if (FBusyCount == 0) return;
  if (--FBusyCount == 0) UpdateCursor(FCursor);
}

void TdtpDocument::BeginPrinting() { ++FPrintingCount; }

void TdtpDocument::EndPrinting() {
  if (--FPrintingCount < 0) {
    FPrintingCount = 0;
    throw EDocumentError("EndPrinting called more often than BeginPrinting");
  }
}

void TdtpDocument::UpdateCursor(int16_t cursor) {
  const bool appStartWait = cursor == crHourGlass && FCursor == crAppStart;
  if (FBusyCount > 0 && FCursor != crDefault && !appStartWait) return;
  FScreenCursor = cursor;
  if (Window()) Window()->SetScreenCursor(cursor);
}

// --- pages ---

TdtpPage* TdtpDocument::GetPages(int index) const {
  return index >= 0 && index < GetPageCount() ? FPages[index].get() : nullptr;
}

int TdtpDocument::IndexOfPage(const TdtpPage* page) const {
  for (int i = 0; i < GetPageCount(); ++i)
    if (FPages[i].get() == page) return i;
  return -1;
}

bool TdtpDocument::IsCurrentPage(const TdtpPage* page) const {
  return page && page == GetCurrentPage();
}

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
    FCurrentPageIndex = -1;
    SetCurrentPageIndex(index);
  }
  ShapeChanged(added);
  DoPageChanged(added);
  return index;
}

void TdtpDocument::InsertPage(int index, std::unique_ptr<TdtpPage> page) {
  if (index < 0 || index > GetPageCount())
    throw EDocumentError("Cannot insert a page at that position");
  if (!page) page = std::make_unique<TdtpPage>();
  RenamePageStreams(index, 1, GetPageCount() - index);
  TdtpPage* inserted = page.get();
  FCurrentPageIndex = -1;
  FPages.insert(FPages.begin() + index, std::move(page));
  inserted->SetDocument(this);
  SetModified(true);
  SetCurrentPageIndex(index);
  ChangedPagesFrom(index);
}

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

std::unique_ptr<TdtpPage> TdtpDocument::ExtractPage(int index) {
  TdtpPage* page = GetPages(index);
  if (!page) return nullptr;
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
  SetCurrentPageIndex(std::max(std::min(current, GetPageCount() - 1), 0));
}

void TdtpDocument::ChangedPagesFrom(int index) {
  for (int i = index; i < GetPageCount(); ++i) DoPageChanged(FPages[i].get());
}

void TdtpDocument::CopyPage(int source, int target) {
  TdtpPage* page = GetPages(source);
  if (!page) return;
  // A page not read yet would be copied empty.
  page->EnsureLoaded();
  std::unique_ptr<TdtpShape> clone = page->Clone();
  auto* clonedPage = dynamic_cast<TdtpPage*>(clone.get());
  if (!clonedPage) return;
  clone.release();
  std::unique_ptr<TdtpPage> copy(clonedPage);
  target = std::max(target, 0);
  if (target >= source) ++target;
  InsertPage(std::min(target, GetPageCount()), std::move(copy));
}

void TdtpDocument::MovePage(int from, int to) {
  if (from == to) return;
  std::unique_ptr<TdtpPage> page = ExtractPage(from);
  if (!page) return;
  InsertPage(std::clamp(to, 0, GetPageCount()), std::move(page));
}

void TdtpDocument::SetPageCount(int count) {
  if (count < 0 || count > kMaxPageCount) throw EDocumentError("Invalid page count");
  while (GetPageCount() < count) AddPage(nullptr);
  while (GetPageCount() > count) DeletePage(GetPageCount() - 1);
}

void TdtpDocument::SetCurrentPageIndex(int value) {
  TdtpPage* next = GetPages(value);
  if (next && !next->Loaded()) LoadPage(value);
  DoPageChanged(GetCurrentPage());
  if (value == FCurrentPageIndex) return;
  if (TdtpPage* current = GetCurrentPage()) {
    if (FPerformance == dpMemoryOverSpeed) current->FreeBuffers();
  }
  FCurrentPageIndex = value;
  UpdateExtent();
  Invalidate();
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
  if (!page) return -1;
  const int index = page->AddShape(std::move(shape));
  ShapeListChanged();
  return index;
}

void TdtpDocument::DeleteShape(int index) {
  TdtpPage* page = GetCurrentPage();
  if (!page) return;
  if (TdtpShape* shape = page->GetShapes(index)) {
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

std::unique_ptr<TdtpShape> TdtpDocument::ExtractShape(TdtpShape* shape) {
  TdtpPage* page = GetCurrentPage();
  if (!page) return nullptr;
  std::unique_ptr<TdtpShape> extracted = page->ExtractShape(shape);
  ShapeListChanged();
  return extracted;
}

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
  if (FUpdateCount > 0) {
    FFocusChangedHeld = true;
    return;
  }
  if (OnFocusShape) OnFocusShape(this, shape);
}

TdtpShape* TdtpDocument::GetFocusedShape() const {
  const TdtpPage* page = GetCurrentPage();
  return page && FFocusedShape && page->IndexOfShape(FFocusedShape) >= 0 ? FFocusedShape : nullptr;
}

void TdtpDocument::SendBackward() {
  CheckNotBusy();
  for (int i = 1; i < GetShapeCount(); ++i)
    if (!GetShapes(i - 1)->Selected() && GetShapes(i)->Selected()) ExchangeShapes(i - 1, i);
}

void TdtpDocument::BringForward() {
  CheckNotBusy();
  for (int i = GetShapeCount() - 2; i >= 0; --i)
    if (!GetShapes(i + 1)->Selected() && GetShapes(i)->Selected()) ExchangeShapes(i + 1, i);
}

// --- notifications ---

void TdtpDocument::ShapeChanged(TdtpShape* shape) {
  SetModified(true);
  if (FUpdateCount > 0) {
    FShapeChangedHeld = true;
    return;
  }
  if (OnShapeChanged) OnShapeChanged(this, shape);
}

void TdtpDocument::SelectionChanged() {
  if (FUpdateCount > 0) {
    FSelectionChangedHeld = true;
    return;
  }
  if (OnSelectionChanged) OnSelectionChanged(this);
}

void TdtpDocument::ShapeRemoved(TdtpShape* shape) {
  if (FFocusedShape == shape) FFocusedShape = nullptr;
  if (FEditedShape == shape) FEditedShape = nullptr;
  if (FMouseDownShape == shape) FMouseDownShape = nullptr;
  if (FHintShape == shape) FHintShape = nullptr;
  if (OnShapeDestroy) OnShapeDestroy(this, shape);
}

void TdtpDocument::DocumentChanged() {
  if (OnDocumentChanged) OnDocumentChanged(this);
}

void TdtpDocument::DoPageChanged(TdtpPage* page) {
  if (OnPageChanged) OnPageChanged(this, page);
}

void TdtpDocument::DoProgress(TProgressType kind, int count, int total, double percent) {
  FProgressCount = count;
  FProgressTotal = total;
  if (OnProgress) OnProgress(this, kind, count, total, static_cast<float>(percent));
}

void TdtpDocument::DoLoadError(TdtpShape* shape, const std::string& message) {
  if (OnLoadError) OnLoadError(this, shape, message);
}

void TdtpDocument::DoPaintBackground(TCanvas32& canvas, const platform::TRect& rect) {
  if (OnPaintBackground) OnPaintBackground(this, canvas, rect);
}

void TdtpDocument::DoPaintForeground(TCanvas32& canvas, const platform::TRect& rect) {
  if (OnPaintForeground) OnPaintForeground(this, canvas, rect);
}

void TdtpDocument::ShapeSaveAdditionalInfo(TdtpShape* shape, pugi::xml_node node) {
  if (OnShapeSaveAdditionalInfo) OnShapeSaveAdditionalInfo(this, shape, node);
}

void TdtpDocument::ShapeLoadAdditionalInfo(TdtpShape* shape, pugi::xml_node node) {
  if (OnShapeLoadAdditionalInfo) OnShapeLoadAdditionalInfo(this, shape, node);
}

void TdtpDocument::DoShapeEditClosed(TdtpShape* shape) {
  if (OnShapeEditClosed) OnShapeEditClosed(this, shape);
}

void TdtpDocument::ShapeListChanged() {
  if (OnShapeListChanged) OnShapeListChanged(this);
}

void TdtpDocument::InvalidateShape(TdtpShape* shape) {
  if (!Window() || !shape) return;
  if (const std::optional<platform::TRect> rect = shape->GetScreenRect())
    Window()->InvalidateRect(*rect);
}

platform::TPoint TdtpDocument::GetHitOffset(int index) const {
  return index >= 0 && index < GetHitOffsetCount() ? FHitOffsets[index] : platform::TPoint{};
}

// --- settings ---

template <class T>
void TdtpDocument::SetDefault(T& field, T value) {
  if (field == value) return;
  field = value;
  DocumentChanged();
  Invalidate();
}

void TdtpDocument::DefaultBackgroundChanged() {
  MarkDefaultPagesStale();
  DocumentChanged();
  Invalidate();
}

void TdtpDocument::MarkDefaultPagesStale() {
  for (const auto& page : FPages)
    if (page->GetIsDefaultPage()) page->SetModified(true);
}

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
  if (value == vmEdit && FReadOnly) return;
  if (FMode == value) return;
  FMode = value;
  ClearSelection();
  SetDragState(0);
}

void TdtpDocument::SetReadOnly(bool value) {
  FReadOnly = value;
  if (!value) return;
  ClearSelection();
  SetDragState(0);
  if (FMode == vmEdit) FMode = vmBrowse;
}

void TdtpDocument::SetModified(bool value) {
  FLastChangeTick = TickCount();
  if (FModified == value) return;
  FModified = value;
  if (!value)
    for (const auto& page : FPages) page->SetModified(false);
}

void TdtpDocument::SetThumbnailWidth(int value) {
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
  if (!value) ClearUndo();
}

void TdtpDocument::SetUseNorvik(bool value) {
  FUseNorvik = value;
  if (value) FCopyBuffer.clear();
}

// --- timer ---

void TdtpDocument::AnimateTimer() {
  if (FTimerRunning) return;
  FTimerRunning = true;
  try {
    FreeRemovedShapes();
    AutoUpdatePages();
    if (OnAnimate) OnAnimate(this);
    if (TdtpPage* page = GetCurrentPage())
      for (int i = 0; i < page->GetShapeCount(); ++i) page->GetShapes(i)->Animate();
  } catch (...) {
    FTimerRunning = false;
    throw;
  }
  FTimerRunning = false;
}

void TdtpDocument::AutoUpdatePages() {
  if (!FAutoPageUpdate || !GetCurrentPage()) return;
  const uint32_t now = TickCount();
  if (FDragState != 0) FLastChangeTick = now;
  const int64_t quiet = std::abs(static_cast<int64_t>(now) - static_cast<int64_t>(FLastChangeTick));
  if (quiet < FPageUpdateInterval) return;
  for (const auto& page : FPages)
    if (page->ThumbnailStale()) page->UpdateThumbnail();
}

}  // namespace engine
