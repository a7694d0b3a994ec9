// TdtpDocument: construction, resamplers, the update and busy counters, notifications and the
// animation timer.
#include "engine/document/dtp_document.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>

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
  // The clock is steady, so adjusting the wall clock doesn't move it; the cast keeps the low 32
  // bits, which start again from 0 after about 49.7 days.
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The prefix, the 1-based number of the stream at index in at least four digits, the suffix:
// every save looks up the streams of all pages by these names.
std::string NumberedName(std::string_view prefix, int index, std::string_view suffix) {
  char digits[16];
  // std::to_chars writes no terminating zero, so the length has to come from the returned end
  // pointer. An int needs at most 11 characters, which fits the buffer.
  const char* end = std::to_chars(digits, digits + sizeof digits, index + 1).ptr;
  const auto length = static_cast<size_t>(end - digits);
  std::string name;
  name.reserve(prefix.size() + std::max<size_t>(length, 4) + suffix.size());
  name += prefix;
  // Index 6 becomes "7", length 1, and gets three zeros: "0007". Four digits are a minimum, not a
  // limit: index 12344 gives "12345" unpadded.
  if (length < 4) name.append(4 - length, '0');
  name.append(digits, length);
  name += suffix;
  return name;
}

template <class Kernel>
std::unique_ptr<platform::TCustomResampler> KernelResampler() {
  // The resampler takes ownership of the kernel; every kernel filter made here uses the same
  // table-linear mode.
  return std::make_unique<platform::TKernelResampler>(std::make_unique<Kernel>(),
                                                      platform::kmTableLinear);
}

}  // namespace

TdtpDocument::TResourceScope::TResourceScope() { LockResources(); }
TdtpDocument::TResourceScope::~TResourceScope() { UnlockResources(); }

TdtpDocument::TUndoGroup::~TUndoGroup() noexcept(false) {
  // Equal counts mean the scope ends normally, so an error from EndUndo may leave the destructor.
  // A higher count means an exception is unwinding the scope, and a second one escaping would
  // terminate the program. Comparing with the count taken at construction, rather than testing for
  // 0, also gives the right answer for a group opened while an earlier exception is already
  // unwinding.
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
  // Virtual calls made in a constructor stay in this class: an override of InitProperties in a
  // derived document does not run here.
  InitProperties();
  // The lock makes UndoEnabled false while the first page is added, so setting up the document is
  // not an undoable step.
  DisableUndo();
  AddPage(nullptr);
  EnableUndo();
  // FModified starts out as true, so a new document has to be marked unmodified explicitly.
  SetModified(false);
}

TdtpDocument::~TdtpDocument() {
  // The timers go first: their callbacks work on the document, and no tick may arrive while the
  // lists below are being emptied.
  FAnimationTimer.reset();
  FHintTimer.reset();
  FHotzoneTimer.reset();
  FUndoList.clear();
  FRedoList.clear();
  FRemovedShapes.clear();
  FPages.clear();
  // The callback captures this; detaching it first keeps the resource's destruction from calling
  // back into a half-destroyed document.
  FDefaultBackground->OnChanged = nullptr;
  FDefaultBackground.reset();
}

void TdtpDocument::SetParent(IControlWindow* window) {
  SetWindow(window);
  DisableUndo();
  try {
    ZoomActual();
  } catch (...) {
    // Without this the lock count would stay one too high after a failed zoom, and UndoEnabled
    // would remain false.
    EnableUndo();
    throw;
  }
  EnableUndo();
  if (window) DoPageChanged(GetCurrentPage());
}

// Writes the fields directly instead of going through the setters, so no setter's side effects run
// for each default.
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
  // Lengths are in millimetres, as the 25.4 in RenderDPI shows: 210 by 297 is an upright A4 sheet.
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
  // Has to come after FHitSensitivity is set, because the offsets are built for that sensitivity.
  BuildHitOffsets();
}

void TdtpDocument::Clear() {
  // Pages are reported through ShapeRemoved like shapes, while they still exist: the document
  // drops its pointers to them and OnShapeDestroy receives a live object.
  for (const auto& page : FPages) {
    page->Clear();
    ShapeRemoved(page.get());
  }
  FPages.clear();
  FCurrentPageIndex = -1;
  // This is a plain pointer to a page that FPages owned; kept, it would dangle.
  FLastCopyPage = nullptr;
  ClearUndo();
  FArchive->Clear();
  FDefaultBackground->Clear();
}

// Resets fewer settings than InitProperties: the mode, read-only state, zoom percentage and undo
// switch, among others, keep their values. The field writes bypass the setters, so one Invalidate
// at the end covers them all.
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
  // Reached by sfSpline, which has no resampler here ("FilterToResampler 4"), and by numbers
  // outside the enumeration.
  throw EDocumentError("FilterToResampler " + std::to_string(static_cast<int>(filter)));
}

// Builds a new resampler of the same type rather than copying the object: settings changed on the
// source are not carried over, and kernel filters come back in table-linear mode.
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

std::string TdtpDocument::PageStreamName(int index) { return NumberedName("Page", index, ".xml"); }

std::string TdtpDocument::ThumbStreamName(int index) {
  return NumberedName("Thumb", index, ".bmp");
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
      // The handler fills painter through the reference. With no handler, or one that leaves it
      // alone, the caller gets nullptr.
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
    // The flag is cleared before the handler runs, so a change held by a bracket inside the
    // handler is not wiped out afterwards. Three ShapeChanged calls within one bracket end as a
    // single event with nullptr, since no one shape stands for them all.
    FShapeChangedHeld = false;
    if (OnShapeChanged) OnShapeChanged(this, nullptr);
  }
  if (FSelectionChangedHeld) {
    FSelectionChangedHeld = false;
    if (OnSelectionChanged) OnSelectionChanged(this);
  }
  if (FFocusChangedHeld) {
    FFocusChangedHeld = false;
    // Reports the shape focused now, at the end of the bracket, not those that had the focus in
    // between.
    if (OnFocusShape) OnFocusShape(this, GetFocusedShape());
  }
}

void TdtpDocument::CheckNotBusy() const {
  if (IsBusy()) throw EDocumentError(kBusyError);
}

void TdtpDocument::BeginBusy(int16_t cursor) {
  // Comes before the count is raised: the outermost call still sees 0 and sets its cursor
  // unconditionally, while nested calls are subject to the busy test in UpdateCursor.
  UpdateCursor(cursor);
  ++FBusyCount;
}

// An extra call is ignored: below 0 the next BeginBusy would not count as busy.
void TdtpDocument::EndBusy() {
  if (FBusyCount == 0) return;
  // The count is already 0 when UpdateCursor runs, so the control's own cursor is not refused.
  if (--FBusyCount == 0) UpdateCursor(FCursor);
}

void TdtpDocument::BeginPrinting() { ++FPrintingCount; }

void TdtpDocument::EndPrinting() {
  if (--FPrintingCount < 0) {
    // Left at -1, the next BeginPrinting would only reach 0 and IsPrinting would stay false during
    // that print.
    FPrintingCount = 0;
    throw EDocumentError("EndPrinting called more often than BeginPrinting");
  }
}

void TdtpDocument::UpdateCursor(int16_t cursor) {
  const bool appStartWait = cursor == crHourGlass && FCursor == crAppStart;
  // While busy, a control with a cursor of its own refuses changes, with one exception: the
  // hourglass may replace the application-start cursor. With FCursor at crDefault, each request
  // goes through.
  if (FBusyCount > 0 && FCursor != crDefault && !appStartWait) return;
  FScreenCursor = cursor;
  if (Window()) Window()->SetScreenCursor(cursor);
}

// --- notifications ---

void TdtpDocument::ShapeChanged(TdtpShape* shape) {
  // Done before the bracket test: only the event is held back, while the modified mark and the
  // change tick take effect at once.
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

// These pointers don't own their shapes, so each has to be dropped before the shape is freed. The
// event comes last, when the document no longer refers to the shape through them.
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
  // Stored before the event, so a handler reading ProgressPosition and ProgressTotal sees the
  // current step.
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
  // A shape without a screen rectangle has nothing to repaint.
  if (const std::optional<platform::TRect> rect = shape->GetScreenRect())
    Window()->InvalidateRect(*rect);
}

platform::TPoint TdtpDocument::GetHitOffset(int index) const {
  return index >= 0 && index < GetHitOffsetCount() ? FHitOffsets[index] : platform::TPoint{};
}

// The last change's tick drives the automatic page updates of the timer.
void TdtpDocument::SetModified(bool value) {
  // Stamped before the early return, so further edits to an already modified document also restart
  // the quiet period.
  FLastChangeTick = TickCount();
  if (FModified == value) return;
  FModified = value;
  // Only clearing is passed down to the pages; setting the document's mark leaves theirs as they
  // are.
  if (!value)
    for (const auto& page : FPages) page->SetModified(false);
}

// --- timer ---

void TdtpDocument::AnimateTimer() {
  // Keeps a tick that arrives while a handler is still running from starting a second pass.
  if (FTimerRunning) return;
  FTimerRunning = true;
  try {
    FreeRemovedShapes();
    AutoUpdatePages();
    if (OnAnimate) OnAnimate(this);
    // The shape count is read again on each round, so the loop stays in range if an Animate call
    // changes the list.
    if (TdtpPage* page = GetCurrentPage())
      for (int i = 0; i < page->GetShapeCount(); ++i) page->GetShapes(i)->Animate();
  } catch (...) {
    // Otherwise one failing handler would leave the flag set and every later tick would return at
    // once.
    FTimerRunning = false;
    throw;
  }
  FTimerRunning = false;
}

void TdtpDocument::AutoUpdatePages() {
  if (!FAutoPageUpdate || !GetCurrentPage()) return;
  const uint32_t now = TickCount();
  // A drag in progress counts as a continuous change, so the wait starts from the last tick that
  // saw it.
  if (FDragState != 0) FLastChangeTick = now;
  // Widened to signed 64 bits so that the subtraction itself can't wrap. With the default interval
  // of 2000, a change at 4500 and now at 6000 gives 1500 and returns; at 7000 it gives 2500 and
  // the stale thumbnails are redrawn.
  const int64_t quiet = std::abs(static_cast<int64_t>(now) - static_cast<int64_t>(FLastChangeTick));
  if (quiet < FPageUpdateInterval) return;
  for (const auto& page : FPages)
    if (page->ThumbnailStale()) page->UpdateThumbnail();
}

}  // namespace engine
