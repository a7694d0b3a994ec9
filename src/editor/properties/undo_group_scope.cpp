/*
 * Opens an undo group on construction and closes it on destruction, telling a normal exit from
 * unwinding by a stored exception count.
 */
#include "editor/properties/undo_group_scope.h"

#include <exception>

#include "engine/shapes/dtp_shape.h"
#include "engine/shapes/shape_document.h"

namespace editor {

TUndoGroupScope::TUndoGroupScope(engine::IShapeDocument* document, const std::string& caption)
    : FDocument(document), FUncaught(std::uncaught_exceptions()) {
  if (FDocument) FDocument->BeginUndo(caption);
}

TUndoGroupScope::TUndoGroupScope(const engine::TdtpShape& shape, const std::string& caption)
    : TUndoGroupScope(shape.Document(), caption) {}

TUndoGroupScope::~TUndoGroupScope() noexcept(false) {
  if (!FDocument) return;
  // An unchanged count means a normal exit, so EndUndo may throw; during unwinding, a second
  // exception leaving here would end the program.
  if (std::uncaught_exceptions() == FUncaught) {
    FDocument->EndUndo();
    return;
  }
  try {
    FDocument->EndUndo();
  } catch (const std::exception&) {
  }
}

}  // namespace editor
