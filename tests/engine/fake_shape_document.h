/*
 * Gives shapes a document to talk to without an engine behind it. Undo commands, change notices
 * and load errors are stored for the test to inspect, and the undo switches, view and handle
 * colours are plain fields it can set. Saving, loading and handle painters go through optional
 * callbacks, which do nothing or yield null until a test assigns them. Coordinate conversion does
 * real arithmetic from the zoom and window fields.
 */
#pragma once

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/shapes/dtp_handle_painter.h"
#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_document.h"
#include "engine/storage/zs_storage.h"

namespace enginetest {

// A document stand-in that records what shapes tell it. The view maps document millimetres to
// client pixels as (point - window) x zoom; hit offsets are (0, 0) unless a test sets more.
class FakeShapeDocument : public engine::IShapeDocument {
 public:
  void BeginUndo(const std::string& caption) override {
    captions.push_back(caption);
    ++undoDepth;
  }
  // Not guarded against going negative; after balanced calls the depth is back at 0.
  void EndUndo() override { --undoDepth; }
  void DisableUndo() override { ++undoLock; }
  void EnableUndo() override { --undoLock; }
  // The lock is a count, so two DisableUndo calls need two EnableUndo calls before recording
  // resumes.
  bool UndoEnabled() const override { return undoOn && undoLock == 0; }
  bool IsUndoing() const override { return undoing; }
  // Copies the command into the list by value, and the original is destroyed when the call
  // returns. The pointer must not be null, as it is dereferenced unchecked.
  void AddUndo(std::unique_ptr<engine::TdtpCommand> c) override { undo.push_back(*c); }
  void AddRedo(std::unique_ptr<engine::TdtpCommand> c) override { redo.push_back(*c); }

  // Increments first, so the first number handed out is 1.
  int32_t NextShapeNumber() override { return ++shapeCounter; }
  void ShapeChanged(engine::TdtpShape* shape) override { changed.push_back(shape); }
  void SelectionChanged() override { ++selectionChanges; }
  void ShapeRemoved(engine::TdtpShape* shape) override { removed.push_back(shape); }
  void InvalidateShape(engine::TdtpShape*) override { ++invalidations; }
  void SetModified(bool value) override { modified = value; }
  bool IsLoading() const override { return loading; }
  void DoLoadError(engine::TdtpShape*, const std::string& message) override {
    loadErrors.push_back(message);
  }

  engine::TzsStorage* Storage() const override { return storage; }
  void ShapeSaveAdditionalInfo(engine::TdtpShape* shape, pugi::xml_node node) override {
    if (onSaveInfo) onSaveInfo(shape, node);
  }
  void ShapeLoadAdditionalInfo(engine::TdtpShape* shape, pugi::xml_node node) override {
    if (onLoadInfo) onLoadInfo(shape, node);
  }

  std::unique_ptr<engine::TdtpHandlePainter> CreateHandlePainter(engine::TdtpShape*) override {
    return makePainter ? makePainter() : nullptr;
  }
  platform::TColor HandleColor() const override { return handleColor; }
  platform::TColor HandleEdgeColor() const override { return handleEdgeColor; }

  platform::TFloatPoint DocToClient(platform::TFloatPoint p) const override {
    // With windowLeft 10 and zoom 2, a document X of 15 becomes client X (15 - 10) * 2 = 10.
    return {(p.X - windowLeft) * zoom, (p.Y - windowTop) * zoom};
  }
  platform::TFloatPoint ClientToDoc(platform::TFloatPoint p) const override {
    // Exact reverse of DocToClient: client X 10 at zoom 2 and windowLeft 10 gives 10 / 2 + 10 =
    // 15. The zoom must not be zero.
    return {p.X / zoom + windowLeft, p.Y / zoom + windowTop};
  }
  int GetHitOffsetCount() const override { return static_cast<int>(hitOffsets.size()); }
  platform::TPoint GetHitOffset(int i) const override {
    // An index outside the list gives the point (0, 0) instead of reading past the end.
    return i >= 0 && i < GetHitOffsetCount() ? hitOffsets[i] : platform::TPoint{};
  }

  const engine::TdtpShape* EditedShape() const override { return edited; }
  bool ShowHint() const override { return showHint; }
  float StepAngle() const override { return stepAngle; }

  // Settings.
  bool undoOn = true;
  bool undoing = false;
  bool loading = false;
  bool showHint = false;
  float stepAngle = 0;
  float zoom = 1;
  float windowLeft = 0;
  float windowTop = 0;
  platform::TColor handleColor = 0xFFFFFF;
  platform::TColor handleEdgeColor = 0;
  std::vector<platform::TPoint> hitOffsets{{0, 0}};
  const engine::TdtpShape* edited = nullptr;
  std::function<std::unique_ptr<engine::TdtpHandlePainter>()> makePainter;
  engine::TzsStorage* storage = nullptr;
  std::function<void(engine::TdtpShape*, pugi::xml_node)> onSaveInfo;
  std::function<void(engine::TdtpShape*, pugi::xml_node)> onLoadInfo;

  // What shapes reported.
  int undoLock = 0;
  int undoDepth = 0;
  int32_t shapeCounter = 0;
  int selectionChanges = 0;
  int invalidations = 0;
  bool modified = false;
  std::vector<std::string> captions;
  std::vector<engine::TdtpCommand> undo;
  std::vector<engine::TdtpCommand> redo;
  // Plain pointers that own nothing, one entry per notice, so a shape changed twice appears twice.
  // Compare addresses only once a shape may have been destroyed.
  std::vector<engine::TdtpShape*> changed;
  std::vector<engine::TdtpShape*> removed;
  std::vector<std::string> loadErrors;
};

// A new shape with the given bounds.
inline std::unique_ptr<engine::TdtpShape> MakeShape(float left, float top, float width,
                                                    float height) {
  auto shape = std::make_unique<engine::TdtpShape>();
  shape->SetDocBounds(left, top, width, height);
  return shape;
}

}  // namespace enginetest
