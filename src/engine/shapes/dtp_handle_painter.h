#pragma once

#include <stdexcept>
#include <vector>

#include "engine/shapes/dtp_drag_line.h"
#include "engine/shapes/dtp_handle.h"
#include "platform/color32.h"
#include "platform/geometry.h"

namespace engine {

class IShapeDocument;
class TCanvas32;
class TdtpShape;

// Raised by painter operations that need the shape when none is bound.
class EHandlePainterError : public std::runtime_error {
 public:
  EHandlePainterError() : std::runtime_error("Shape object must be assigned") {}
};

// Builds a shape's selection handles from its size, paints them with the frame and the dotted
// drag preview, and answers where each handle is on the screen. This plain style has corner
// squares and a rotation circle to the right.
class TdtpHandlePainter {
 public:
  TdtpHandlePainter() = default;
  virtual ~TdtpHandlePainter() = default;
  TdtpHandlePainter(const TdtpHandlePainter&) = delete;
  TdtpHandlePainter& operator=(const TdtpHandlePainter&) = delete;

  virtual platform::TColor GetHandleColor() const;
  virtual platform::TColor GetHandleEdgeColor() const;
  virtual int GetHandleHalfSize(int index) const;
  virtual void PaintFrame(TCanvas32& canvas) const;
  virtual void BuildHandles();
  virtual void PaintDragLines(TCanvas32& canvas) const;
  virtual void PaintHandle(TCanvas32& canvas, int index) const;
  virtual void PaintSelection(TCanvas32& canvas) const;

  TdtpShape* Shape() const { return FShape; }
  void SetShape(TdtpShape* shape) { FShape = shape; }
  IShapeDocument* GetDocument() const;

  int GetHandleCount() const { return static_cast<int>(FHandles.size()); }
  TdtpHandle* GetHandle(int index);
  const TdtpHandle* GetHandle(int index) const;
  int GetDragLineCount() const { return static_cast<int>(FDragLines.size()); }
  TdtpDragLine* GetDragLine(int index);
  const TdtpDragLine* GetDragLine(int index) const;
  void SetHandleCount(int n);
  void SetDragLineCount(int n);
  // The handle's square on the screen; empty when the shape has no document.
  platform::TRect GetHandleRect(int index) const;

 protected:
  TdtpShape& RequireShape() const;
  void SetHandle(int index, float x, float y, uint8_t kind);
  void SetDragLine(int index, int first, int second, uint8_t kind);
  // A local point on the screen, rounded; (0, 0) without a document.
  platform::TPoint ScreenPoint(platform::TFloatPoint local) const;

 private:
  std::vector<TdtpHandle> FHandles;
  std::vector<TdtpDragLine> FDragLines;
  TdtpShape* FShape = nullptr;
};

}  // namespace engine
