/*
 * Runs the registrations of all four registries once per process.
 */
#include "engine/engine_init.h"

#include <mutex>

#include "engine/effects/effect_class_registry.h"
#include "engine/raster/raster_formats.h"
#include "engine/resources/resource_class_registry.h"
#include "engine/shapes/shape_class_registry.h"

namespace engine {

void InitEngine() {
  static std::once_flag once;
  // Concurrent callers wait here until the first has finished; if a step throws, the next call
  // tries again.
  std::call_once(once, [] {
    InitShapeClasses();
    InitEffectClasses();
    InitResourceClasses();
    RegisterRasterFormats();
  });
}

}  // namespace engine
