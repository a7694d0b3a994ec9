#pragma once

namespace engine {

// Fills the engine's registries in their fixed order: shape classes (page, effect and group
// shapes among them), effects, resources, then raster formats. Called once at start-up, before
// any document is loaded; later calls do nothing.
void InitEngine();

}  // namespace engine
