#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/fonts/font_style.h"
#include "engine/pixels/dtp_affine_transform.h"
#include "engine/pixels/polygon_region.h"
#include "engine/pixels/resampled_buffer.h"
#include "engine/shapes/dtp_anchors.h"
#include "engine/shapes/dtp_paint_info.h"
#include "engine/shapes/float_size_constraint.h"
#include "engine/shapes/shape_input.h"
#include "platform/bitmap32.h"
#include "platform/color32.h"
#include "platform/geometry.h"

namespace pugi {
class xml_node;
}

namespace engine {

class IShapeDocument;
class TzsStorage;
struct TdtpCommand;
class TCanvas32;
class TdtpHandlePainter;
class TPopupMenu;

// The base of everything placed on a page and of the page itself: a rectangle in millimetres
// rotated about its top-left corner, with permissions, anchors, size limits, opacity and an owned,
// ordered list of children drawn on top of it.
class TdtpShape {
 public:
  using TNotifyEvent = std::function<void(TdtpShape* sender)>;
  using TShapeList = std::vector<std::unique_ptr<TdtpShape>>;

  static constexpr const char* kClassName = "TdtpShape";
  // Largest position, size or angle a stored shape may carry (10 km); anything beyond is damage
  // that the screen's pixel arithmetic cannot hold.
  static constexpr double kMaxDocValue = 1e7;

  TdtpShape();
  virtual ~TdtpShape();
  TdtpShape(const TdtpShape&) = delete;
  TdtpShape& operator=(const TdtpShape&) = delete;

  // The name the registry and the saved XML know the class by.
  virtual const char* ClassName() const { return kClassName; }

  // --- children ---
  virtual int GetShapeCount() const;
  virtual TdtpShape* GetShapes(int index) const;
  virtual int AddShape(std::unique_ptr<TdtpShape> child);
  virtual void InsertShape(int index, std::unique_ptr<TdtpShape> child);
  virtual void DeleteShape(int index);
  virtual std::unique_ptr<TdtpShape> ExtractShape(TdtpShape* child);
  virtual void ExchangeShapes(int i, int j);
  virtual int IndexOfShape(const TdtpShape* child) const;
  virtual int RemoveShape(TdtpShape* child);
  virtual void Clear();
  // Deletes children from the last towards the first, stopping at the first fixed one.
  virtual void ClearShapes();
  int GetIndex() const;
  const TShapeList& GetShapeList() const { return FShapes; }

  // --- persistence ---
  // Writes the shape's elements into node (the caller names it), then its children as "Shape"
  // elements.
  virtual void SaveToXml(pugi::xml_node node);
  // Reads them back; children kept by ClearShapes (fixed ones) are reused in order. A child that
  // fails to load is reported through LoadError and dropped; its siblings still load.
  virtual void LoadFromXml(pugi::xml_node node);
  // A new shape of the class the node names (a plain TdtpShape for an unknown class), loaded.
  static std::unique_ptr<TdtpShape> CreateFromXml(pugi::xml_node node);
  // Unpacks a shape string (ShapeToString): its streams go into the archive, its XML into the
  // shape. An empty package changes nothing.
  void LoadFromString(std::string_view package);
  // Becomes a copy of source (through its shape string), events included.
  void Assign(TdtpShape& source);
  // A detached copy of the same class whose resources travel inside its XML.
  std::unique_ptr<TdtpShape> Clone();
  // The document's archive; nullptr without one.
  TzsStorage* GetStorage() const;

  // --- undo playback ---
  // Plays the command back when it is addressed to this shape, else offers it to the children;
  // true when some shape took it.
  virtual bool ApplyCommand(TdtpCommand& command);
  // Property playback: "DocLeft", "DocTop", "DocWidth", "DocHeight", "DocAngle", "MasterAlpha".
  virtual void SetPropertyByName(const std::string& name, const std::string& value);
  // Undo playback gives a re-created child its old number.
  void SetShapeNumber(int32_t number) { FShapeNumber = number; }

  // --- undo recording ---
  virtual void StoreUndoFontStyle(uint8_t kind, const std::string& name, TFontStyles value);
  virtual void StoreUndoFloat(uint8_t kind, const std::string& name, double value);
  virtual void StoreUndoInteger(uint8_t kind, const std::string& name, int value);
  virtual void StoreUndo(uint8_t kind, const std::string& name, const std::string& value);
  virtual void StoreUndoBoolean(uint8_t kind, const std::string& name, bool value);
  // Records a deleted or extracted child with its index, number and shape string (kind 2 only).
  virtual void StoreUndoShape(uint8_t kind, TdtpShape* child);
  void BeginUndo(const std::string& caption);
  void EndUndo();
  void DisableUndo();
  void EnableUndo();
  bool IsUndoEnabled() const;
  bool IsUndoing() const;

  // --- change notification ---
  virtual void Changed();
  void BeginUpdate();
  void EndUpdate();
  virtual void AssignEvents(const TdtpShape& source);

  // --- lifecycle hooks for shape kinds ---
  virtual void Pasted() {}
  virtual void Loaded() {}
  virtual void Animate() {}
  virtual void DoEditClosed();
  virtual void EndEdit(int /*reason*/) {}
  virtual void BeginEdit();
  // The menu of in-place editing; nullptr leaves the document's edit popup.
  virtual TPopupMenu* GetPopupMenu() { return nullptr; }
  // The context menu of the shape, not owned.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }
  virtual void LoadError(const std::string& message);
  virtual void GetDefaultName(std::string& name) const { name = FName; }
  virtual void GetDefaultSize(platform::TFloatPoint& size) const { size = {10, 10}; }
  virtual int GetStorageMode() const { return 3; }
  virtual void SetStorageMode(int /*mode*/) {}
  // Adds the archive stream names of the resources in use; the base has only its children's.
  virtual void GetResourceNames(std::vector<std::string>& names) const;

  // --- input while the document edits the shape in place (the base ignores it) ---
  virtual void KeyDown(uint16_t /*key*/, TShiftState /*shift*/) {}
  // A typed character, or 3, 22 and 24 for Copy, Paste and Cut.
  virtual void KeyPress(char32_t /*character*/) {}
  virtual void KeyUp(uint16_t /*key*/, TShiftState /*shift*/) {}
  virtual void DblClick(const TShapeMouse& /*mouse*/) {}
  virtual void MouseDown(const TShapeMouse& /*mouse*/) {}
  virtual void MouseMove(const TShapeMouse& /*mouse*/) {}
  virtual void MouseUp(const TShapeMouse& /*mouse*/) {}

  // --- place holder (dtp_shape_place_holder.cpp) ---
  // Inserts a new place holder as the bottom-most child and fits the shape to its children.
  virtual void AddPlaceHolder();
  // Shows or hides the first child when it is a place holder; nothing otherwise.
  void SetPlaceHolderVisible(bool value);

  // --- state ---
  IShapeDocument* Document() const { return FDocument; }
  virtual void SetDocument(IShapeDocument* document);
  TdtpShape* Parent() const { return FParent; }
  virtual void SetParent(TdtpShape* parent);
  int32_t ShapeNumber() const { return FShapeNumber; }
  const std::string& Id() const { return FId; }
  void SetId(const std::string& id) { FId = id; }
  const std::string& Name() const { return FName; }
  virtual void SetName(const std::string& name);
  bool Modified() const { return FModified; }
  virtual void SetModified(bool value);
  int MasterAlpha() const { return FMasterAlpha; }
  virtual void SetMasterAlpha(int value);
  bool Selected() const { return FSelected; }
  void SetSelected(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  bool AllowSelect() const { return FAllowSelect; }
  void SetAllowSelect(bool value);
  TdtpAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TdtpAnchors value);
  bool PreserveAspect() const { return FPreserveAspect; }
  void SetPreserveAspect(bool value);
  float AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(float value) { FAspectRatio = value; }
  virtual void StoreAspectRatio();
  bool Grouped() const { return FGrouped; }
  void SetGrouped(bool value);
  bool ForceBuffer() const { return FForceBuffer; }
  void SetForceBuffer(bool value) { FForceBuffer = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value) { FParentShowHint = value; }
  bool GetShowHint() const;
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value) { FHint = value; }
  std::string GetHint() const;
  bool IsEditing() const;

  bool AllowEdit() const { return FAllowEdit; }
  void SetAllowEdit(bool value) { FAllowEdit = value; }
  bool AllowDelete() const { return FAllowDelete; }
  void SetAllowDelete(bool value) { FAllowDelete = value; }
  bool AllowResize() const { return FAllowResize; }
  void SetAllowResize(bool value) { FAllowResize = value; }
  bool AllowMove() const { return FAllowMove; }
  void SetAllowMove(bool value) { FAllowMove = value; }
  bool AllowRotate() const { return FAllowRotate; }
  void SetAllowRotate(bool value) { FAllowRotate = value; }
  bool Fixed() const { return FFixed; }
  void SetFixed(bool value) { FFixed = value; }
  int16_t Cursor() const { return FCursor; }
  void SetCursor(int16_t value) { FCursor = value; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t value) { FTag = value; }
  TFloatSizeConstraint& Constraints() { return FConstraints; }
  const TFloatSizeConstraint& Constraints() const { return FConstraints; }

  // --- handles ---
  void EnsureHandlePainter();
  TdtpHandlePainter* HandlePainter() const { return FHandlePainter.get(); }
  virtual void UpdateHandles();
  virtual void PaintHandles(TCanvas32& canvas);
  virtual void PaintDragLines(TCanvas32& canvas);
  virtual void DrawXorFrame(TCanvas32& canvas, const platform::TRect& rect, platform::TColor color);

  // --- render buffer and cache invalidation ---
  platform::TBitmap32* Buffer() const { return FBuffer.get(); }
  float BufferScale() const { return FBufferScale; }
  bool BufferValid() const { return FBuffer && FBufferScale > 0; }
  bool IsBuffered() const { return FBuffer != nullptr; }
  virtual void FreeBuffer();
  virtual void FreeBuffers();
  // Buffer scale 0 for the shape and every ancestor (their buffers contain it).
  void ClearCache();
  virtual void InvalidateScreen();
  void Repaint();
  void Refresh();
  virtual void RefreshAll();
  // Every fully transparent pixel becomes opaque keeping its colour; every other one the colour.
  virtual void MaskBitmap(platform::TBitmap32& bitmap, platform::TColor32 color) const;

  // --- rendering (dtp_shape_render.cpp) ---
  // Renders the shape and its visible descendants. The view is in millimetres, in the parent's
  // coordinates or (local) in the shape's own, and maps onto the whole target.
  void PaintTo(platform::TBitmap32& target, const platform::TFloatRect& view, bool local,
               const TdtpPaintInfo& info);
  // Rotated, translucent, flipped or forced shapes render through their buffer.
  virtual bool NeedsBuffer(const TdtpPaintInfo& info) const;
  virtual bool HasFlips(const TdtpPaintInfo& info) const;
  // The shape's own content; the device matrix maps local millimetres onto the bitmap.
  virtual void PaintDIB(platform::TBitmap32& /*bitmap*/, const TdtpPaintInfo& /*info*/) {}
  // True for kinds whose PaintGDI draws through a canvas on the same bitmap.
  virtual bool HasGdiPaint() const { return false; }
  virtual void PaintGDI(TCanvas32& /*canvas*/, const TdtpPaintInfo& /*info*/) {}
  // Runs on the filled buffer: mirrors and flips it.
  virtual void ApplyFlips(platform::TBitmap32& bitmap, const TdtpPaintInfo& info);
  // After the children.
  virtual void PaintForeground(platform::TBitmap32& /*bitmap*/, const TdtpPaintInfo& /*info*/) {}
  // The visible children, in list order, for a view in local millimetres. On the screen a child
  // that fails is reported by the document and the others are still painted.
  void PaintChildren(platform::TBitmap32& bitmap, const platform::TFloatRect& view,
                     const TdtpPaintInfo& info);
  // On screen only, after the shape.
  virtual void PaintScreenExtras(platform::TBitmap32& /*bitmap*/,
                                 const platform::TFloatRect& /*view*/) {}
  // The shape alone on a new (width + 2 border) x (height + 2 border) bitmap; nullptr for an empty
  // size, a negative border or a shape without area.
  std::unique_ptr<platform::TBitmap32> CreateBitmap32(int width, int height, int border,
                                                      TDeviceType mode);

  // --- geometry ---
  float DocLeft() const { return FDocLeft; }
  float DocTop() const { return FDocTop; }
  float DocWidth() const { return FDocWidth; }
  float DocHeight() const { return FDocHeight; }
  float DocAngle() const { return FDocAngle; }
  float GetDocRight() const { return FDocLeft + FDocWidth; }
  float GetDocBottom() const { return FDocTop + FDocHeight; }
  bool Flipped() const { return FFlipped; }
  bool Mirrored() const { return FMirrored; }
  virtual void SetDocLeft(float value);
  virtual void SetDocTop(float value);
  virtual void SetDocWidth(float value);
  virtual void SetDocHeight(float value);
  virtual void SetDocAngle(float angle);
  virtual void SetDocPosition(float left, float top);
  virtual void SetDocSize(float width, float height);
  virtual void SetDocBounds(float left, float top, float width, float height);
  virtual void SetDocBoundsAngle(float left, float top, float width, float height, float angle);
  virtual void SetFlipped(bool value);
  virtual void SetMirrored(bool value);
  void MoveTo(float left, float top);
  void ResizeTo(float width, float height);
  void RotateAroundCenter(float angle);
  void SetBoundsLeft(float x);
  void SetBoundsTop(float y);
  virtual void MoveCenterTo(float x, float y);
  virtual void Inflate(float dx, float dy);

  virtual bool ConstrainSize(float& width, float& height) const;
  virtual bool ConstrainPosition(float& left, float& top, float& width, float& height) const;
  virtual void SetBoundsConstrained(float left, float top, float width, float height);
  virtual void SetBoundsRect(const platform::TFloatRect& rect);
  virtual void ApplyConstraints();

  // One axis of a group child's layout when the group's extent changes.
  static std::pair<float, float> LayoutAxis(bool propPosition, bool propSize, bool nearLock,
                                            bool farLock, float oldExtent, float newExtent,
                                            float childPosition, float childSize);

  // Curbs: margins outside the rectangle that the shape may draw into.
  float CurbLeft() const { return FCurbLeft; }
  float CurbTop() const { return FCurbTop; }
  float CurbRight() const { return FCurbRight; }
  float CurbBottom() const { return FCurbBottom; }
  virtual void SetCurb(float value);
  virtual void SetCurbs(float left, float top, float right, float bottom);
  virtual void AdjustCurbs(float& left, float& top, float& right, float& bottom) const;
  void UpdateCurbs();
  // The curbs after adjustment: left, top, right, bottom.
  platform::TFloatRect EffectiveCurbs() const { return FEffectiveCurbs; }

  // Coordinate conversions. Screen means the document's client pixels; without a document they
  // answer nothing.
  platform::TFloatPoint LocalToParent(platform::TFloatPoint p) const;
  platform::TFloatPoint ParentToLocal(platform::TFloatPoint p) const;
  platform::TFloatPoint LocalToDocument(platform::TFloatPoint p) const;
  platform::TFloatPoint DocumentToLocal(platform::TFloatPoint p) const;
  std::optional<platform::TFloatPoint> LocalToScreen(platform::TFloatPoint p) const;
  std::optional<platform::TFloatPoint> ScreenToLocal(platform::TFloatPoint p) const;
  platform::TFloatPoint LocalToBufferPixel(platform::TFloatPoint p) const;
  std::optional<platform::TFloatPoint> ScreenToBufferPixel(platform::TFloatPoint p) const;

  // The device matrix maps local millimetres to pixels of the bitmap being painted.
  virtual void SetTransform(const TdtpAffineTransform& matrix) { FTransform = matrix; }
  const TdtpAffineTransform& Transform() const { return FTransform; }
  platform::TFloatPoint LocalToDevice(platform::TFloatPoint p) const;
  platform::TPoint LocalToDevicePoint(platform::TFloatPoint p) const;
  int LocalToDeviceX(float x) const;
  int LocalToDeviceY(float y) const;
  int GetDeviceLeft() const { return LocalToDeviceX(0); }
  int GetDeviceRight() const { return LocalToDeviceX(FDocWidth); }
  int GetDeviceTop() const { return LocalToDeviceY(0); }
  int GetDeviceBottom() const { return LocalToDeviceY(FDocHeight); }
  int GetDeviceWidth() const { return GetDeviceRight() - GetDeviceLeft(); }
  int GetDeviceHeight() const { return GetDeviceBottom() - GetDeviceTop(); }

  // Bounds.
  std::array<platform::TFloatPoint, 4> GetCorners() const;
  std::array<platform::TFloatPoint, 4> GetOuterCorners() const;
  platform::TFloatRect GetBounds(bool withCurbs) const;
  float GetBoundsLeft() const { return GetBounds(false).Left; }
  float GetBoundsTop() const { return GetBounds(false).Top; }
  float GetBoundsRight() const { return GetBounds(false).Right; }
  float GetBoundsBottom() const { return GetBounds(false).Bottom; }
  platform::TFloatRect GetLocalOuterBounds() const;
  float GetOuterWidth() const;
  virtual platform::TFloatRect GetChildrenBounds() const;
  virtual std::optional<platform::TRect> GetScreenBounds() const;
  // The screen bounds with the handle rectangles of a selectable shape.
  virtual std::optional<platform::TRect> GetScreenRect();
  virtual TPolygonRegion GetScreenRegion() const;
  virtual TPolygonRegion GetOuterScreenRegion() const;
  bool IntersectsScreenRect(const platform::TRect& rect) const;

  // Groups.
  virtual void FitToChildren();

  // Hit tests on client pixels.
  virtual bool ContainsPoint(platform::TPoint p) const;
  virtual bool IsOpaqueAt(platform::TPoint p) const;
  virtual bool FindShapeAt(platform::TPoint p, TdtpShape*& shape) const;
  virtual uint8_t HandleAt(platform::TPoint p);
  virtual void SnapPoint(platform::TFloatPoint p, platform::TFloatPoint& out) const;

  // Handle drags. The offset is the mouse movement since the drag began, in document millimetres.
  TdtpAffineTransform TrackHandleDrag(platform::TFloatPoint offset, bool altDown, uint8_t kind);
  virtual void ApplyDragBounds();
  void SetDragTransform(const TdtpAffineTransform& matrix) { FDragTransform = matrix; }
  const TdtpAffineTransform& DragTransform() const { return FDragTransform; }
  int DragHandle() const { return FDragHandle; }
  platform::TFloatRect DragBounds() const;
  float DragAngle() const { return FDragAngle; }

  TNotifyEvent OnChange;
  TNotifyEvent OnEditClosed;
  TNotifyEvent OnBoundsChanged;

 protected:
  // Receives the handle kinds the base drag code does not know; may change the shift and scales.
  virtual void DragCustomHandle(float& shiftX, float& shiftY, uint8_t kind, float dx, float dy,
                                float& scaleX, float& scaleY);

  // Undo is on, or undo commands are being played back (which record redo commands).
  bool IsRecording() const;
  // To the undo list while undo is on, else to the redo list.
  void RecordCommand(std::unique_ptr<TdtpCommand> command);
  // Moves the shape without undo or notification.
  void StoreDocPosition(float left, float top) {
    FDocLeft = left;
    FDocTop = top;
  }
  // Turns the shape without undo or notification.
  void StoreDocAngle(float angle) { CacheAngle(angle); }
  // Draws content and children onto the bitmap for a view in local millimetres.
  void PaintContent(platform::TBitmap32& bitmap, const platform::TFloatRect& view,
                    const TdtpPaintInfo& info);
  // Through the render buffer, redrawn when its scale does not serve.
  void PaintBuffered(platform::TBitmap32& target, const platform::TFloatRect& view, bool local,
                     const TdtpPaintInfo& info);

  std::unique_ptr<platform::TBitmap32> FBuffer;
  float FBufferScale = 0;
  // The buffer resampled through the rotation, kept while a pan moves it by whole pixels.
  TResampledBuffer FRotatedBuffer;

 private:
  struct TDoublePoint {
    double X;
    double Y;
  };
  TDoublePoint ToParent(TDoublePoint p) const;
  TDoublePoint FromParent(TDoublePoint p) const;
  TDoublePoint FromDocument(TDoublePoint p) const;
  void LayoutChildren(float width, float height);
  void ResizeScales(uint8_t kind, float dx, float dy, float& sx0, float& sy0, float& kx, float& ky);
  float RotationDelta(float dx, float dy, bool altDown) const;
  platform::TFloatPoint OffsetToLocalAxes(platform::TFloatPoint offset) const;
  bool AnyHitOffset(const std::function<bool(platform::TPoint)>& probe) const;
  bool IsOpaqueBufferPixel(int x, int y) const;
  TPolygonRegion RegionOf(const std::array<platform::TFloatPoint, 4>& corners) const;
  void CacheAngle(float angle);
  // The buffer's pixels outside the rectangle at scale s: left, top, and the far edges.
  platform::TRect BufferExtents(float s) const;
  void RedrawBuffer(const platform::TFloatRect& view, const TdtpPaintInfo& info);
  // The unturned buffer, drawn at a larger scale, shrunk onto the target at this scale.
  void DrawReusedBuffer(platform::TBitmap32& target, const platform::TFloatRect& view, bool local,
                        float bufferScale, float scale);
  void LoadOwnValues(pugi::xml_node node);
  void LoadChildren(pugi::xml_node node);
  void ReplayChildDelete(TdtpCommand& command);
  // Drops the archive streams of the child's own data ("TMP" names).
  void DeleteTempStreams(const TdtpShape& child);

  bool FAllowEdit = true;
  bool FAllowDelete = true;
  bool FAllowResize = true;
  bool FAllowMove = true;
  bool FAllowRotate = true;
  bool FAllowSelect = true;
  TdtpAnchors FAnchors = TdtpAnchors::Initial();
  float FAspectRatio = 0;
  bool FFixed = false;
  platform::TFloatRect FEffectiveCurbs;
  TFloatSizeConstraint FConstraints;
  float FDocAngle = 0;
  float FCos = 1;
  float FSin = 0;
  float FDocHeight = 0;
  IShapeDocument* FDocument = nullptr;
  float FDocWidth = 0;
  float FDragAngle = 0;
  int FDragHandle = -1;
  float FDragHeight = 0;
  float FDragLeft = 0;
  float FDragTop = 0;
  TdtpAffineTransform FDragTransform = TdtpAffineTransform::Zero();
  float FDragWidth = 0;
  bool FFlipped = false;
  bool FGrouped = false;
  std::unique_ptr<TdtpHandlePainter> FHandlePainter;
  std::string FHint;
  int16_t FCursor = -3;
  TPopupMenu* FPopupMenu = nullptr;
  TdtpAffineTransform FTransform = TdtpAffineTransform::Zero();
  int FMasterAlpha = 255;
  bool FMirrored = false;
  bool FModified = false;
  bool FForceBuffer = false;
  bool FChangePending = false;
  TdtpShape* FParent = nullptr;
  bool FParentShowHint = false;
  bool FPreserveAspect = false;
  bool FSelected = false;
  int32_t FShapeNumber = 0;
  TShapeList FShapes;
  bool FShowHint = false;
  float FCurbLeft = 0;
  float FCurbTop = 0;
  float FCurbRight = 0;
  float FCurbBottom = 0;
  int32_t FTag = 0;
  int FUpdateCount = 0;
  bool FVisible = true;
  std::string FId;
  float FDocLeft = 0;
  float FDocTop = 0;
  std::string FName;
};

// A shape packed as one value: the archive streams its resources use (a count, then per stream
// its 8-bit name and bytes), followed by its XML under a root element "shape". All integers are
// 32-bit little-endian. Unpacked by TdtpShape::LoadFromString.
std::string ShapeToString(TdtpShape& shape);

}  // namespace engine
