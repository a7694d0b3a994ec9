#pragma once

namespace engine {

// Registers the engine's raster formats in their fixed order; run once at start-up (running it
// again changes nothing).
void RegisterRasterFormats();

}  // namespace engine
