#pragma once

#include <exception>
#include <string>

#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_document.h"

namespace editor {

// One undo step on the shape's document for the scope's changes (nothing without a document);
// closed however the scope is left, also when the scope took the shape off its page. The
// exception already leaving the scope is the one the caller sees.
class TShapeUndoGroup {
 public:
  TShapeUndoGroup(engine::TdtpShape& shape, const std::string& caption)
      : FDocument(shape.Document()), FUncaught(std::uncaught_exceptions()) {
    if (FDocument) FDocument->BeginUndo(caption);
  }
  ~TShapeUndoGroup() noexcept(false) {
    if (!FDocument) return;
    if (std::uncaught_exceptions() == FUncaught) {
      FDocument->EndUndo();
      return;
    }
    try {
      FDocument->EndUndo();
    } catch (const std::exception&) {
    }
  }
  TShapeUndoGroup(const TShapeUndoGroup&) = delete;
  TShapeUndoGroup& operator=(const TShapeUndoGroup&) = delete;

 private:
  engine::IShapeDocument* FDocument;
  int FUncaught;
};

}  // namespace editor
