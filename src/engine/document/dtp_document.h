#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/document/control_input.h"
#include "engine/document/dtp_page.h"
#include "engine/document/popup_menu.h"
#include "engine/document/rs_ruler.h"
#include "engine/document/rs_ruler_corner.h"
#include "engine/document/virt_scroll_box.h"
#include "engine/fonts/dtp_font_manager.h"
#include "engine/resources/dtp_bitmap_resource.h"
#include "engine/resources/dtp_resource.h"
#include "engine/shapes/dtp_command.h"
#include "engine/shapes/page_document.h"
#include "engine/shapes/shape_document.h"
#include "engine/storage/zs_storage.h"
#include "platform/timer.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace platform {
class TStream;
}

namespace engine {

class IPrinter;

// The document's fixed failures ("Threading error (working already)", "Invalid page count", ...).
class EDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document's settings. Quality is stored as its TStretchFilter number ("StretchFilter").
enum TStretchFilter : uint8_t {
  sfNearest,
  sfDraft,
  sfLinear,
  sfCosine,
  sfSpline,
  sfLanczos,
  sfMitchell
};
enum TdtpViewerModeType : uint8_t { vmBrowse, vmEdit, vmTextSelect, vmZoom, vmSlideshow };
enum TMultiSelectMethodType : uint8_t { msmCtrl, msmSimple };
enum TPrintQualityType : uint8_t { pqLow, pqMedium, pqHigh, pqDevice };
enum TdtpHZScrollingType : uint8_t { hzsNoScroll, hzsAlways, hzsWhenMouseDown };
enum TdtpHandlePainterType : uint8_t { hpStippleHandle, hpW2K3Handle, hpCustomHandle };

// The document control: the pages of a document with the current page, its selection and focus,
// the archive that holds the document's streams, the undo and redo lists, copy and paste, saving,
// loading and printing. The view (zoom, painting, hit offsets, hints) and the mouse and key
// interaction are members too, defined in their own files. Model only: a window shows it
// through IControlWindow. The album document overrides the virtual operations.
class TdtpDocument : public TVirtScrollBox,
                     public IShapeDocument,
                     public IPageDocument,
                     public IResourceOwner {
 public:
  using TNotifyEvent = std::function<void(TdtpDocument* sender)>;
  using TShapeEvent = std::function<void(TdtpDocument* sender, TdtpShape* shape)>;
  using TPageEvent = std::function<void(TdtpDocument* sender, TdtpPage* page)>;
  using TAllowEvent = std::function<void(TdtpDocument* sender, bool& allow)>;
  using TMouseEvent = std::function<void(TdtpDocument* sender, TMouseButton button,
                                         TShiftState shift, int x, int y)>;
  using TProgressEvent = std::function<void(TdtpDocument* sender, TProgressType kind, int count,
                                            int total, float percent)>;
  using TPaintEvent =
      std::function<void(TdtpDocument* sender, TCanvas32& canvas, const platform::TRect& rect)>;
  using TLoadErrorEvent =
      std::function<void(TdtpDocument* sender, TdtpShape* shape, const std::string& error)>;
  using TShapeNodeEvent =
      std::function<void(TdtpDocument* sender, TdtpShape* shape, pugi::xml_node node)>;
  using TNodeEvent = std::function<void(TdtpDocument* sender, pugi::xml_node node)>;
  using THandlePainterEvent = std::function<void(TdtpDocument* sender, TdtpShape* shape,
                                                 std::unique_ptr<TdtpHandlePainter>& painter)>;

  static constexpr int kMaxPageCount = 25;
  static constexpr int64_t kMaxUndoMemory = 10485760;
  static constexpr int kAnimationInterval = 500;
  static constexpr const char* kVersion = "2.6.0";
  static constexpr const char* kBusyError = "Threading error (working already)";
  static constexpr const char* kIndexStream = "Index.xml";
  static constexpr const char* kFontStream = "Fonts.dat";

  TdtpDocument();
  ~TdtpDocument() override;

  // Resamplers of the quality settings; the caller owns the result.
  static std::unique_ptr<platform::TCustomResampler> FilterToResampler(TStretchFilter filter);
  static std::unique_ptr<platform::TCustomResampler> DuplicateFilter(
      const platform::TCustomResampler& resampler);
  // The stream names of page index (from 0): "Page0001.xml", "Thumb0001.bmp".
  static std::string PageStreamName(int index);
  static std::string ThumbStreamName(int index);

  // --- lifecycle (dtp_document.cpp) ---
  // The window that shows the control arrives (nullptr: it goes).
  virtual void SetParent(IControlWindow* window);
  virtual void InitProperties();
  virtual void Clear();
  // Empties the document (no pages left) and restores the view settings.
  virtual void NewDocument();

  // --- update bracket ---
  virtual void BeginUpdate();
  virtual void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // --- busy and printing counters, cursor ---
  void BeginBusy(int16_t cursor);
  void EndBusy();
  bool IsBusy() const { return FBusyCount > 0; }
  void BeginPrinting() override;
  void EndPrinting() override;
  bool IsPrinting() const override { return FPrintingCount > 0; }
  void UpdateCursor(int16_t cursor);
  // The application-start cursor while a shape redraws its buffer; the next paint of the view
  // puts the control's cursor back.
  void ShowBusyCursor() override { UpdateCursor(crAppStart); }
  int16_t Cursor() const { return FCursor; }
  void SetCursor(int16_t cursor) { FCursor = cursor; }

  // --- pages ---
  int GetPageCount() const { return static_cast<int>(FPages.size()); }
  TdtpPage* GetPages(int index) const;
  TdtpPage* GetCurrentPage() const { return GetPages(FCurrentPageIndex); }
  int IndexOfPage(const TdtpPage* page) const override;
  // nullptr: a default page of DefaultPageWidth x DefaultPageHeight.
  int AddPage(std::unique_ptr<TdtpPage> page);
  void InsertPage(int index, std::unique_ptr<TdtpPage> page);
  void DeletePage(int index);
  std::unique_ptr<TdtpPage> ExtractPage(int index);
  void CopyPage(int source, int target);
  // A copy of the page through its XML, not yet in the document; nullptr for no such page.
  std::unique_ptr<TdtpPage> ClonePage(int source);
  // Where CopyPage puts the copy of source: target, or the place after it when it is at or
  // after source, capped at the page count.
  int CopyTarget(int source, int target) const;
  void MovePage(int from, int to);
  void SetPageCount(int count);
  int CurrentPageIndex() const { return FCurrentPageIndex; }
  void SetCurrentPageIndex(int value);
  void SetCurrentPage(TdtpPage* page);
  float PageWidth() const;
  float PageHeight() const;
  void SetPageWidth(float value);
  void SetPageHeight(float value);

  // --- shapes of the current page ---
  int AddShape(std::unique_ptr<TdtpShape> shape);
  void DeleteShape(int index);
  void ExchangeShapes(int a, int b);
  std::unique_ptr<TdtpShape> ExtractShape(TdtpShape* shape);
  // Takes the shape off the current page; it is freed once the handler that asked has returned
  // (at the next timer tick, or with the document).
  void RemoveShape(TdtpShape* shape) override;
  int GetShapeCount() const;
  TdtpShape* GetShapes(int index) const;

  // --- selection and focus ---
  int GetSelectedCount() const;
  // The n-th selected shape from the back of the z-order.
  TdtpShape* GetSelectedShape(int n) const;
  virtual bool HasSelection() const;
  void ClearSelection();
  void ToggleSelected(TdtpShape* shape);
  void DeleteSelection();
  void SetFocusedShape(TdtpShape* shape);
  TdtpShape* GetFocusedShape() const;
  virtual void SendBackward();
  virtual void BringForward();

  // --- notifications that shapes and pages call ---
  void ShapeChanged(TdtpShape* shape) override;
  void SelectionChanged() override;
  void ShapeRemoved(TdtpShape* shape) override;
  void DocumentChanged();
  void DoPageChanged(TdtpPage* page) override;
  void DoProgress(TProgressType kind, int count, int total, double percent) override;
  void DoLoadError(TdtpShape* shape, const std::string& message) override;
  bool HasPaintBackground() const override { return static_cast<bool>(OnPaintBackground); }
  void DoPaintBackground(TCanvas32& canvas, const platform::TRect& rect) override;
  bool HasPaintForeground() const override { return static_cast<bool>(OnPaintForeground); }
  void DoPaintForeground(TCanvas32& canvas, const platform::TRect& rect) override;
  void ShapeSaveAdditionalInfo(TdtpShape* shape, pugi::xml_node node) override;
  void ShapeLoadAdditionalInfo(TdtpShape* shape, pugi::xml_node node) override;
  void DoShapeEditClosed(TdtpShape* shape);
  void ShapeListChanged();
  int32_t NextShapeNumber() override { return ++FShapeCounter; }
  void InvalidateShape(TdtpShape* shape) override;
  int GetHitOffsetCount() const override { return static_cast<int>(FHitOffsets.size()); }
  platform::TPoint GetHitOffset(int index) const override;
  bool IsCurrentPage(const TdtpPage* page) const override;
  void LoadPage(TdtpPage* page) override;
  void RepaintControl() override { Invalidate(); }
  std::unique_ptr<TdtpHandlePainter> CreateHandlePainter(TdtpShape* shape) override;
  std::unique_ptr<platform::TCustomResampler> CreateQualityResampler() const override;

  // --- undo and redo (dtp_document_undo.cpp) ---
  void BeginUndo(const std::string& caption) override;
  void EndUndo() override;
  void DisableUndo() override { ++FUndoLockCount; }
  // An extra call is ignored: below 0 the lock would keep undo off for good.
  void EnableUndo() override { FUndoLockCount = std::max(FUndoLockCount - 1, 0); }
  bool UndoEnabled() const override { return FUndoSwitch && FUndoLockCount == 0; }
  void SetUndoEnabled(bool value);
  bool IsUndoing() const override { return FUndoing; }
  bool IsRedoing() const { return FRedoing; }
  void AddUndo(std::unique_ptr<TdtpCommand> command) override;
  void AddRedo(std::unique_ptr<TdtpCommand> command) override;
  virtual void Undo();
  virtual void Redo();
  virtual void ClearUndo();
  virtual bool ExecuteCommand(TdtpCommand& command);
  int GetUndoCount() const { return static_cast<int>(FUndoList.size()); }
  TdtpCommand* GetUndoCommand(int index) const;
  int GetRedoCount() const { return static_cast<int>(FRedoList.size()); }
  TdtpCommand* GetRedoCommand(int index) const;
  int64_t UndoMemory() const { return FUndoMemory; }
  const std::string& UndoCaption() const { return FUndoCaption; }

  // --- copy and paste (dtp_document_clipboard.cpp) ---
  virtual void CopySelection();
  virtual void CutSelection();
  virtual void Paste();
  virtual bool CanPaste();
  virtual void SelectionToXml(std::string& text);
  // Pastes a "Selection" text into the current page; the number of shapes pasted.
  virtual int SelectionFromXml(const std::string& text);

  // --- archive (dtp_document_archive.cpp) ---
  virtual void SaveToFile(const std::filesystem::path& fileName);
  virtual void SaveToStream(platform::TStream& stream);
  virtual void LoadFromFile(const std::filesystem::path& fileName);
  virtual void LoadFromStream(platform::TStream& stream);
  virtual void SaveToArchive();
  virtual void LoadFromArchive();
  virtual void WriteSettings(pugi::xml_node node);
  virtual void ReadSettings(pugi::xml_node node);
  void WriteIndex();
  void LoadPage(int index);
  TzsStorage* Storage() const override { return FArchive.get(); }
  std::filesystem::path WorkingFolder() const override { return {}; }
  bool IsLoading() const override { return FIsLoading; }

  // --- printing (dtp_document_print.cpp) ---
  // Prints the pages of these indexes on the document's printer, each fitted to the sheet and
  // turned a quarter when that makes it larger.
  virtual void Print(const std::vector<int>& pages);
  IPrinter* Printer() const { return FPrinter; }
  void SetPrinter(IPrinter* printer) { FPrinter = printer; }
  float PrinterDpm() const;

  // --- settings ---
  bool AllowKeyInput() const { return FAllowKeyInput; }
  void SetAllowKeyInput(bool value) { FAllowKeyInput = value; }
  bool ArchiveDirect() const { return FArchiveDirect; }
  void SetArchiveDirect(bool value) { FArchiveDirect = value; }
  bool AutoPageUpdate() const { return FAutoPageUpdate; }
  void SetAutoPageUpdate(bool value) { FAutoPageUpdate = value; }
  bool AutoWidth() const { return FAutoWidth; }
  void SetAutoWidth(bool value) { FAutoWidth = value; }
  TdtpBitmapResource* DefaultBackground() override { return FDefaultBackground.get(); }
  bool DefaultBackgroundTiled() const override { return FDefaultBackgroundTiled; }
  void SetDefaultBackgroundTiled(bool value);
  platform::TColor DefaultGridColor() const override { return FDefaultGridColor; }
  void SetDefaultGridColor(platform::TColor value);
  float DefaultGridSize() const override { return FDefaultGridSize; }
  void SetDefaultGridSize(float value);
  float DefaultMarginBottom() const override { return FDefaultMarginBottom; }
  void SetDefaultMarginBottom(float value);
  float DefaultMarginLeft() const override { return FDefaultMarginLeft; }
  void SetDefaultMarginLeft(float value);
  float DefaultMarginRight() const override { return FDefaultMarginRight; }
  void SetDefaultMarginRight(float value);
  float DefaultMarginTop() const override { return FDefaultMarginTop; }
  void SetDefaultMarginTop(float value);
  platform::TColor DefaultPageColor() const override { return FDefaultPageColor; }
  void SetDefaultPageColor(platform::TColor value);
  float DefaultPageHeight() const override { return FDefaultPageHeight; }
  void SetDefaultPageHeight(float value);
  float DefaultPageWidth() const override { return FDefaultPageWidth; }
  void SetDefaultPageWidth(float value);
  TDeviceType Device() const override { return FDevice; }
  void SetDevice(TDeviceType device) override { FDevice = device; }
  bool FontEmbedding() const { return FFontEmbedding; }
  void SetFontEmbedding(bool value) { FFontEmbedding = value; }
  TdtpFontManager* FontManager() override { return FFontManager.get(); }
  void FocusControl() override {
    if (Window()) Window()->TakeFocus();
  }
  platform::TColor HandleColor() const override { return FHandleColor; }
  void SetHandleColor(platform::TColor value) { FHandleColor = value; }
  platform::TColor HandleEdgeColor() const override { return FHandleEdgeColor; }
  void SetHandleEdgeColor(platform::TColor value) { FHandleEdgeColor = value; }
  TdtpHandlePainterType HandlePainter() const { return FHandlePainter; }
  void SetHandlePainter(TdtpHandlePainterType value) { FHandlePainter = value; }
  THelperMethod HelperMethod() const override { return FHelperMethod; }
  void SetHelperMethod(THelperMethod value);
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int value) { FHintHidePause = value; }
  int HintPause() const { return FHintPause; }
  void SetHintPause(int value) { FHintPause = value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int value) { FHintShortPause = value; }
  float HitSensitivity() const { return FHitSensitivity; }
  void SetHitSensitivity(float value);
  TdtpHZScrollingType HotzoneScrolling() const { return FHotzoneScrolling; }
  void SetHotzoneScrolling(TdtpHZScrollingType value);
  TdtpViewerModeType Mode() const { return FMode; }
  void SetMode(TdtpViewerModeType value);
  bool Modified() const { return FModified; }
  void SetModified(bool value) override;
  TMultiSelectMethodType MultiSelectMethod() const { return FMultiSelectMethod; }
  void SetMultiSelectMethod(TMultiSelectMethodType value) { FMultiSelectMethod = value; }
  bool OptimizedPrinting() const override { return FOptimizedPrinting; }
  void SetOptimizedPrinting(bool value) { FOptimizedPrinting = value; }
  int PageUpdateInterval() const { return FPageUpdateInterval; }
  void SetPageUpdateInterval(int value) { FPageUpdateInterval = value; }
  TDocumentPerformance Performance() const override { return FPerformance; }
  void SetPerformance(TDocumentPerformance value) { FPerformance = value; }
  TPrintQualityType PrintQuality() const { return FPrintQuality; }
  void SetPrintQuality(TPrintQualityType value) { FPrintQuality = value; }
  int ProgressPosition() const override { return FProgressCount; }
  int ProgressTotal() const override { return FProgressTotal; }
  TStretchFilter Quality() const { return FQuality; }
  void SetQuality(TStretchFilter value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  bool RenderAtScreenRes() const { return FRenderAtScreenRes; }
  float RenderDpm() const override { return FRenderDpm; }
  float RenderDPI() const { return FRenderDpm * 25.4f; }
  float Scale() const { return FScale; }
  bool ShowHint() const override { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  bool ShowMargins() const override { return FShowMargins; }
  void SetShowMargins(bool value);
  bool SnapToGrid() const { return FSnapToGrid; }
  void SetSnapToGrid(bool value) { FSnapToGrid = value; }
  float StepAngle() const override { return FStepAngle; }
  void SetStepAngle(float value) { FStepAngle = value; }
  bool StoreThumbnails() const { return FStoreThumbnails; }
  void SetStoreThumbnails(bool value) { FStoreThumbnails = value; }
  int ThumbnailWidth() const override { return FThumbnailWidth; }
  void SetThumbnailWidth(int value);
  int ThumbnailHeight() const override { return FThumbnailHeight; }
  void SetThumbnailHeight(int value);
  bool UndoPastSave() const { return FUndoPastSave; }
  void SetUndoPastSave(bool value) { FUndoPastSave = value; }
  bool UseNorvik() const { return FUseNorvik; }
  void SetUseNorvik(bool value);
  TViewStyle ViewStyle() const override { return FViewStyle; }
  float WindowLeft() const { return FWindowLeft; }
  void SetWindowLeft(float value) { FWindowLeft = value; }
  float WindowTop() const { return FWindowTop; }
  void SetWindowTop(float value) { FWindowTop = value; }
  float ZoomPercent() const { return FZoomPercent; }
  const TdtpShape* EditedShape() const override { return FEditedShape; }
  uint8_t DragState() const { return FDragState; }
  platform::TColor Color() const override { return TVirtScrollBox::Color(); }
  const char* Version() const { return kVersion; }

  // --- view operations the document itself needs (dtp_document_view_hooks.cpp) ---
  // Virtual extent from the current page and the zoom.
  void UpdateExtent() override;
  // Fits the zoom to the page width at 100 percent.
  virtual void ZoomActual();
  // The pixel offsets with which point tests probe around the mouse, for HitSensitivity.
  virtual void BuildHitOffsets();
  // Idle, moving, rubber band or in-place editing; leaving a state ends it.
  virtual void SetDragState(uint8_t state);
  platform::TFloatPoint DocToClient(platform::TFloatPoint point) const override;
  platform::TFloatPoint ClientToDoc(platform::TFloatPoint point) const override;

  // --- timer ---
  // One tick of the animation timer: page thumbnails, OnAnimate, the shapes' animation.
  void AnimateTimer();
  void AutoUpdatePages();

  // --- events ---
  TAllowEvent OnAllowcopy;
  TNotifyEvent OnDocumentChanged;
  TShapeEvent OnFocusShape;
  TShapeEvent OnShapeChanged;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TPageEvent OnPageChanged;
  TProgressEvent OnProgress;
  TNotifyEvent OnSelectionChanged;
  TNotifyEvent OnAnimate;
  THandlePainterEvent OnCreateHandlePainter;
  TLoadErrorEvent OnLoadError;
  TPaintEvent OnPaintBackground;
  TPaintEvent OnPaintForeground;
  TShapeEvent OnShapeDestroy;
  TShapeNodeEvent OnShapeLoadAdditionalInfo;
  TShapeNodeEvent OnShapeSaveAdditionalInfo;
  TNodeEvent OnLoadAdditionalInfo;
  TNodeEvent OnSaveAdditionalInfo;
  TShapeEvent OnShapeEditClosed;
  TNotifyEvent OnUpdateScrollPosition;
  TNotifyEvent OnShapeListChanged;

  // ---------------------------------------------------------------------------------------
  // View and interaction: the zoom, painting, rulers, hints, mouse and keys
  // (dtp_document_view.cpp, dtp_document_interaction.cpp).

  // A shape hint on the screen: its text at a client point, in the hint colour.
  struct TShapeHint {
    std::string Text;
    platform::TPoint Position;
    platform::TColor Color = 0xE0FFFF;
  };

  // --- view ---
  void SetScale(float value);
  void SetRenderDpm(float value);
  void SetRenderDPI(float value) { SetRenderDpm(value / 25.4f); }
  void SetRenderAtScreenRes(bool value);
  void SetZoomPercent(float value);
  virtual void ZoomIn();
  virtual void ZoomOut();
  virtual void ZoomToPage();
  void FitZoomToWidth();
  // Scales the zoom by factor keeping the point at the client centre in place.
  void ApplyZoomFactor(float factor);
  void SetViewStyle(TViewStyle value);
  // The client rectangle of a document rectangle, each corner rounded.
  platform::TRect DocRectToClient(platform::TFloatPoint point, platform::TFloatPoint size) const;
  TRsRuler* RulerLeft() const { return FRulerLeft; }
  void SetRulerLeft(TRsRuler* ruler);
  TRsRuler* RulerTop() const { return FRulerTop; }
  void SetRulerTop(TRsRuler* ruler);
  TRsRulerCorner* RulerCorner() const { return FRulerCorner; }
  void SetRulerCorner(TRsRulerCorner* corner);
  TRulerUnit RulerUnits() const { return FRulerUnits; }
  void SetRulerUnits(TRulerUnit value);
  void UpdateRulers();
  // The view, the selection handles and the drag overlays over the clip rectangle.
  void Paint(platform::TBitmap32& target, const platform::TRect& clip) override;
  // The current page alone; a shape whose paint fails is reported once and left out.
  virtual void PaintView(platform::TBitmap32& target, const platform::TRect& clip);
  void PaintSelectionHandles(platform::TBitmap32& target);
  // What the platform drew in XOR mode: the move outlines and the rubber band.
  void PaintDragOverlay(platform::TBitmap32& target);
  virtual void ShowShapeHint(platform::TPoint point, TdtpShape* shape, int delay);
  virtual void HideShapeHint();
  // The hint on the screen; nullptr while none is shown.
  const TShapeHint* ShownHint() const { return FShownHint ? &*FShownHint : nullptr; }
  void DoScroll() override;

  // --- interaction ---
  // Input from the window: client pixels, the button and key state (ssLeft and so on).
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  // The client pixel of the last mouse event.
  platform::TPoint MousePos() const { return FMousePos; }
  // Replaces the second button-down of a double click.
  virtual void DblClick(TShiftState shift, int x, int y);
  // A key handled here comes back as 0 (key down) or character 0 (key press).
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char32_t& character);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  // The menu of a right click: during in-place editing the edited shape's own or else the edit
  // popup; otherwise the focused shape's menu or else the control's.
  virtual TPopupMenu* GetPopupMenu();
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }
  TPopupMenu& EditPopupMenu() { return FEditPopup; }
  void EditPopupClick(const TPopupMenu::TItem& item);
  void BeginMove(platform::TFloatPoint delta);
  void EndMove(bool apply);
  void EndRubberBand(bool select);
  void SelectInRubberBand();
  void BeginShapeEdit(TdtpShape* shape);
  void EndShapeEdit(bool accept) override;
  uint8_t HitTestSelection(platform::TPoint point, TdtpShape*& shape);
  uint8_t FindShapeAtPoint(platform::TPoint point, TdtpShape*& shape);
  platform::TFloatPoint SnapDocPoint(platform::TFloatPoint point, bool snap) const;
  int16_t HandleCursor(const TdtpShape* shape, uint8_t kind) const;
  // One step of scrolling while the mouse rests near an edge.
  void HotzoneScrollStep();
  void DrawMoveOutline(platform::TFloatPoint delta);
  void DrawRubberBand(platform::TFloatPoint delta);
  void ApplyDragBoundsToSelection();
  uint8_t HitCode() const { return FHitCode; }
  platform::TFloatPoint DragStart() const { return FDragStart; }
  platform::TFloatPoint DragDelta() const { return FDragDelta; }
  bool OutlineShown() const { return FOutlineShown; }
  bool RubberBandShown() const { return FBandShown; }
  int16_t DragCursor() const { return FDragCursor; }

  // Milliseconds of a steady clock, for the hot-zone timing; tests replace it.
  std::function<uint32_t()> Clock;
  // A shape body was dragged out of the control: the window starts a drag-and-drop of the
  // selection.
  TNotifyEvent OnDragOut;
  // The hint was shown or hidden.
  TNotifyEvent OnHintChanged;
  // Only the handles or drag overlays changed: the window repaints without a new rendering.
  TNotifyEvent OnOverlayChanged;

 protected:
  void WMSize() override;

 private:
  void OverlayChanged();
  void HintTimer();
  void StartHotzoneTimer();
  bool AllowCopy();
  void LeftButtonDown(TShiftState shift, int x, int y);
  void LeftButtonUp(TShiftState shift, int x, int y);
  void TrackLeftDrag(TShiftState shift, int x, int y, platform::TFloatPoint oldDelta);
  void HoverAt(int x, int y);
  void CopyMoveSelection();
  void PaintPageShapes(TdtpPage& page, platform::TBitmap32& bitmap,
                       const platform::TFloatRect& view, const TdtpPaintInfo& info);
  bool ReportPaintError(const TdtpShape& shape) override;
  TPopupMenu CreateEditPopupMenu();

  TRsRuler* FRulerLeft = nullptr;
  TRsRuler* FRulerTop = nullptr;
  TRsRulerCorner* FRulerCorner = nullptr;
  TRulerUnit FRulerUnits = ruMilli;
  std::optional<TShapeHint> FShownHint;
  TPopupMenu FEditPopup = CreateEditPopupMenu();
  TPopupMenu* FPopupMenu = nullptr;
  bool FBandShown = false;
  platform::TFloatPoint FBandDelta;
  int16_t FDragCursor = crDefault;
  platform::TPoint FMousePos;
  TShiftState FMouseShift = 0;
  int32_t FHotzoneRamp = 0;
  // Shapes whose paint failed and was reported.
  std::vector<const TdtpShape*> FFailedPaints;
  platform::TBitmap32 FViewBitmap;
  // ---------------------------------------------------------------------------------------

 protected:
  // Raises kBusyError while a long operation runs.
  void CheckNotBusy() const;
  // Scopes that close what they open, also when the work raises.
  class TBusyScope;
  class TUndoGroup;
  class TResourceScope;

  // Interaction state (the drag, hint and hot-zone state is driven by the interaction code).
  bool FAltAtDragStart = false;
  bool FDoubleClicked = false;
  bool FOutlineShown = false;
  platform::TFloatPoint FDragStart;
  platform::TFloatPoint FDragDelta;
  TdtpShape* FMouseDownShape = nullptr;
  TdtpShape* FEditedShape = nullptr;
  TdtpShape* FFocusedShape = nullptr;
  platform::TPoint FHintPoint;
  TdtpShape* FHintShape = nullptr;
  std::unique_ptr<platform::TTimer> FHintTimer;
  uint8_t FHitCode = 0;
  uint32_t FHotzoneTick = 0;
  int32_t FHotzoneSpeed = 0;
  bool FHotzoneActive = false;
  std::unique_ptr<platform::TTimer> FHotzoneTimer;
  platform::TPoint FHotzoneCursor;
  uint8_t FDragState = 0;
  int32_t FLastWidth = 0;
  // View state.
  bool FExtentUpdating = false;
  float FRenderDpm = TdtpPage::kPreviewDpm;
  float FScale = TdtpPage::kPreviewDpm;
  bool FRenderAtScreenRes = false;
  std::vector<platform::TPoint> FHitOffsets;
  TViewStyle FViewStyle = vsPrintLayout;
  float FWindowLeft = 0;
  float FWindowTop = 0;
  float FZoomPercent = 100;

 private:
  // Oldest first; trimming drops from the front.
  using TCommandList = std::deque<std::unique_ptr<TdtpCommand>>;

  // Non-positive sizes take the fallback; absurd ones are capped.
  static int ClampThumbnailSize(int value, int fallback);

  void ReplacePageCurrent(int index);
  void ChangedPagesFrom(int index);
  void FreeRemovedShapes();
  void RenamePageStreams(int from, int delta, int count);
  void DeletePageStreams(int index);
  void DefaultBackgroundChanged();
  void MarkDefaultPagesStale();
  void ResizeDefaultPages();
  template <class T>
  void SetDefault(T& field, T value);
  void PrintPage(TdtpPage& page);
  bool ReplayNewest(TCommandList& list, bool countsMemory);
  void RecordInGroup(TdtpCommand& command);
  std::string ReadCopyBuffer() const;
  void WriteCopyBuffer(const std::string& text);
  void MoveSelectionByDefaultSize();
  void ReadDefaultBackground(pugi::xml_node node);
  void LoadPages(int count);
  void LoadThumbnail(TdtpPage& page, int index);
  void SavePage(int index, int count);
  void ReadPage(int index);
  void LoadFromNewArchive(std::unique_ptr<TzsStorage> archive);
  static void ReadIndexXml(TzsStorage& archive, pugi::xml_document& settings);
  int ArchivePageCount();

  bool FAllowKeyInput = true;
  std::unique_ptr<platform::TTimer> FAnimationTimer;
  bool FTimerRunning = false;
  std::unique_ptr<TzsStorage> FArchive;
  bool FArchiveDirect = false;
  bool FAutoPageUpdate = false;
  bool FAutoWidth = true;
  TdtpPage* FLastCopyPage = nullptr;
  int FCurrentPageIndex = -1;
  std::unique_ptr<TdtpBitmapResource> FDefaultBackground;
  bool FDefaultBackgroundTiled = false;
  platform::TColor FDefaultGridColor = 0xFFFFC0;
  float FDefaultGridSize = 5;
  float FDefaultMarginBottom = 10;
  float FDefaultMarginLeft = 10;
  float FDefaultMarginRight = 10;
  float FDefaultMarginTop = 10;
  platform::TColor FDefaultPageColor = 0xFFFFFF;
  float FDefaultPageHeight = 297;
  float FDefaultPageWidth = 210;
  TDeviceType FDevice = dtScreen;
  bool FFontEmbedding = false;
  std::unique_ptr<TdtpFontManager> FFontManager;
  platform::TColor FHandleColor = 0xFFFFFF;
  platform::TColor FHandleEdgeColor = 0;
  TdtpHandlePainterType FHandlePainter = hpW2K3Handle;
  THelperMethod FHelperMethod = hmNone;
  int32_t FHintHidePause = 2500;
  int32_t FHintPause = 500;
  int32_t FHintShortPause = 50;
  float FHitSensitivity = 1;
  TdtpHZScrollingType FHotzoneScrolling = hzsNoScroll;
  std::string FCopyBuffer;
  bool FIsLoading = false;
  bool FRedoing = false;
  TdtpViewerModeType FMode = vmEdit;
  bool FModified = true;
  uint32_t FLastChangeTick = 0;
  TMultiSelectMethodType FMultiSelectMethod = msmSimple;
  bool FShapeChangedHeld = false;
  bool FSelectionChangedHeld = false;
  bool FFocusChangedHeld = false;
  bool FOptimizedPrinting = false;
  std::vector<std::unique_ptr<TdtpPage>> FPages;
  int32_t FPageUpdateInterval = 2000;
  TDocumentPerformance FPerformance = dpMemoryOverSpeed;
  int32_t FPrintingCount = 0;
  TPrintQualityType FPrintQuality = pqLow;
  int32_t FProgressCount = 0;
  int32_t FProgressTotal = 0;
  TStretchFilter FQuality = sfLinear;
  bool FReadOnly = false;
  bool FUndoing = false;
  TCommandList FRedoList;
  bool FShowMargins = true;
  bool FSnapToGrid = false;
  float FStepAngle = 0;
  bool FStoreThumbnails = true;
  int32_t FThumbnailHeight = 60;
  int32_t FThumbnailWidth = 80;
  int32_t FUndoLockCount = 0;
  bool FUndoSwitch = true;
  std::string FUndoCaption;
  bool FGroupOpen = false;
  bool FUndoPastSave = false;
  TCommandList FUndoList;
  int64_t FUndoMemory = 0;
  int32_t FUpdateCount = 0;
  bool FUseNorvik = true;
  int32_t FBusyCount = 0;
  int32_t FUndoGroupDepth = 0;
  int32_t FShapeCounter = 0;
  int16_t FCursor = crDefault;
  int16_t FScreenCursor = crDefault;
  bool FShowHint = false;
  IPrinter* FPrinter = nullptr;
  std::vector<std::unique_ptr<TdtpShape>> FRemovedShapes;
};

class TdtpDocument::TBusyScope {
 public:
  TBusyScope(TdtpDocument& document, int16_t cursor) : FDocument(document) {
    FDocument.BeginBusy(cursor);
  }
  ~TBusyScope() { FDocument.EndBusy(); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TdtpDocument& FDocument;
};

class TdtpDocument::TUndoGroup {
 public:
  TUndoGroup(TdtpDocument& document, const std::string& caption)
      : FDocument(document), FUncaught(std::uncaught_exceptions()) {
    FDocument.BeginUndo(caption);
  }
  // An unbalanced EndUndo raises, unless the scope is left by an exception already.
  ~TUndoGroup() noexcept(false);
  TUndoGroup(const TUndoGroup&) = delete;
  TUndoGroup& operator=(const TUndoGroup&) = delete;

 private:
  TdtpDocument& FDocument;
  int FUncaught;
};

// Holds the resource cache's lock, so that the cache thread does not trim resources whose
// archive streams are being read, written or renamed.
class TdtpDocument::TResourceScope {
 public:
  TResourceScope();
  ~TResourceScope();
  TResourceScope(const TResourceScope&) = delete;
  TResourceScope& operator=(const TResourceScope&) = delete;
};

}  // namespace engine
