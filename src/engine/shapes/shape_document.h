#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/shapes/dtp_command.h"
#include "platform/color32.h"
#include "platform/geometry.h"

namespace pugi {
class xml_node;
}

namespace engine {

class TdtpShape;
class TzsStorage;
class TdtpHandlePainter;
class TdtpFontManager;

// What a shape calls on the document that holds it. A shape without a document skips every one
// of these calls.
class IShapeDocument {
 public:
  virtual ~IShapeDocument() = default;

  // Undo recording.
  virtual void BeginUndo(const std::string& caption) = 0;
  virtual void EndUndo() = 0;
  virtual void DisableUndo() = 0;
  virtual void EnableUndo() = 0;
  // Recording is on and not locked.
  virtual bool UndoEnabled() const = 0;
  // Undo commands are being played back.
  virtual bool IsUndoing() const = 0;
  virtual void AddUndo(std::unique_ptr<TdtpCommand> command) = 0;
  virtual void AddRedo(std::unique_ptr<TdtpCommand> command) = 0;

  // Notifications.
  virtual int32_t NextShapeNumber() = 0;
  virtual void ShapeChanged(TdtpShape* shape) = 0;
  virtual void SelectionChanged() = 0;
  virtual void ShapeRemoved(TdtpShape* shape) = 0;
  virtual void InvalidateShape(TdtpShape* shape) = 0;
  virtual void SetModified(bool value) = 0;
  virtual bool IsLoading() const = 0;
  virtual void DoLoadError(TdtpShape* shape, const std::string& message) = 0;

  // The archive that holds the shapes' resource streams; nullptr when there is none.
  virtual TzsStorage* Storage() const = 0;
  // Let the application add elements to a saved shape node and read them back.
  virtual void ShapeSaveAdditionalInfo(TdtpShape* shape, pugi::xml_node node) = 0;
  virtual void ShapeLoadAdditionalInfo(TdtpShape* shape, pugi::xml_node node) = 0;

  // The painter for a shape of this document; nullptr lets the shape take the plain one.
  virtual std::unique_ptr<TdtpHandlePainter> CreateHandlePainter(TdtpShape* shape) = 0;
  virtual platform::TColor HandleColor() const = 0;
  virtual platform::TColor HandleEdgeColor() const = 0;

  // The view: document millimetres to client pixels and back, and the pixel offsets with which
  // point tests probe around the mouse.
  virtual platform::TFloatPoint DocToClient(platform::TFloatPoint point) const = 0;
  virtual platform::TFloatPoint ClientToDoc(platform::TFloatPoint point) const = 0;
  virtual int GetHitOffsetCount() const = 0;
  virtual platform::TPoint GetHitOffset(int index) const = 0;

  // The shape being edited in place, nullptr outside in-place editing.
  virtual const TdtpShape* EditedShape() const = 0;
  virtual bool ShowHint() const = 0;
  // Degrees; 0 or below: free rotation unless the Alt key asks for 5-degree steps.
  virtual float StepAngle() const = 0;
  // A shape is about to redraw its render buffer, which may take a while: the view shows its
  // busy cursor until it next updates the cursor.
  virtual void ShowBusyCursor() {}
  // Called inside the handler of a shape's paint error on the screen: true when the document
  // reported it and the paint goes on without that shape; false lets the error pass.
  virtual bool ReportPaintError(const TdtpShape& /*shape*/) { return false; }
  // In-place editing: ends the edit of EditedShape, accepting or cancelling it (the shape's
  // EndEdit runs inside).
  virtual void EndShapeEdit(bool /*accept*/) {}
  // Takes the shape off its page. A shape may ask this from inside its own handlers: the document
  // frees it only once the handler that asked has returned.
  virtual void RemoveShape(TdtpShape* /*shape*/) {}
  // The document's outline fonts (shapes drawn from glyph outlines hold theirs there); nullptr
  // when it keeps none.
  virtual TdtpFontManager* FontManager() { return nullptr; }
  // A shape starting an in-place edit asks for the keyboard focus of the document control.
  virtual void FocusControl() {}
};

}  // namespace engine
