#pragma once

namespace album {

// Registers the album effect classes that the engine recreates from its own XML by class name,
// after the engine's own. Part of the album's start-up.
void RegisterAlbumEffectClasses();

}  // namespace album
