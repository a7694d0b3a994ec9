/*
 * Keeps one process-wide flag in an atomic, so that threads can switch and test it without a lock.
 */
#include "engine/raster/imaging_library.h"

#include <atomic>

#include "engine/raster/raster_error.h"

namespace engine {

namespace {
std::atomic<bool> gLoaded{true};
}

bool ImagingLibraryLoaded() { return gLoaded; }
void SetImagingLibraryLoaded(bool loaded) { gLoaded = loaded; }

void CheckImagingLibrary() {
  if (!gLoaded) throw ERasterError("Library for image format not loaded");
}

}  // namespace engine
