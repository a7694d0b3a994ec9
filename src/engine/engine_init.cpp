#include "engine/engine_init.h"

#include <mutex>

#include "engine/effect_class_registry.h"
#include "engine/raster_formats.h"
#include "engine/resource_class_registry.h"
#include "engine/shape_class_registry.h"

namespace engine {

void InitEngine() {
  static std::once_flag once;
  std::call_once(once, [] {
    InitShapeClasses();
    InitEffectClasses();
    InitResourceClasses();
    RegisterRasterFormats();
  });
}

}  // namespace engine
