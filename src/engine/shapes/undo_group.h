#pragma once

#include "engine/shapes/dtp_shape.h"

namespace engine {

// Runs body between the shape's BeginUndo(caption) and EndUndo, closing the group also when an
// exception passes.
template <typename Body>
void InUndoGroup(TdtpShape& shape, const char* caption, Body body) {
  shape.BeginUndo(caption);
  try {
    body();
  } catch (...) {
    shape.EndUndo();
    throw;
  }
  shape.EndUndo();
}

}  // namespace engine
