/*
 * Keeps the process's one control painter; setting replaces the former one, and until then the
 * function is empty and must be tested before it is called.
 */
#include "engine/shapes/control_painter.h"

#include <utility>

namespace engine {

namespace {

TControlPainter& Installed() {
  static TControlPainter painter;
  return painter;
}

}  // namespace

void SetControlPainter(TControlPainter painter) { Installed() = std::move(painter); }

const TControlPainter& ControlPainter() { return Installed(); }

}  // namespace engine
